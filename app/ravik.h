#pragma once
// The application: its state and the entry function.

#include <string_view>

#include "app/challenge.h"
#include "app/console.h"
#include "app/key_announcer.h"
#include "app/key_name_table.h"
#include "app/level_store.h"
#include "app/panels.h"
#include "platform/machine.h"

class Ravik {
public:
    explicit Ravik(platform::Machine& machine);

    /// The entry function: start-up, then the main menu until the farewell or the closing
    /// panel. The service objects must exist while it runs.
    void run(std::string_view startPath);

private:
    Console console_;
    Panels panels_;
    KeyNameTable keyNames_;
    KeyAnnouncer announcer_;
    LevelStore levels_;
    Challenge challenge_;
    platform::CalendarClock& clock_;
};
