#pragma once
// A brltty of its own for tests and benchmarks: started with the virtual display driver and no
// screen or speech driver, its files in a scratch folder, its BrlAPI server on a free local TCP
// port with a key file of its own. The caller plays the display: it gives the cell count,
// reads the braille lines brltty writes and presses the display's keys.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "platform/result.h"
#include "reading/braille_cells.h"

namespace test_support {

class VirtualBrailleDisplay {
  public:
    /// A failure when brltty cannot be started or does not answer. A port of 0 takes a free one;
    /// another is the one an earlier brltty had, for a server that comes back. Without a key
    /// file a new key is made in the scratch folder; a given one is used as it is.
    static platform::Result<std::unique_ptr<VirtualBrailleDisplay>> start(std::size_t cells, int port = 0,
                                                                          const std::string& keyFile = {});
    /// Stops brltty (by its process id) and removes the scratch folder.
    ~VirtualBrailleDisplay();
    VirtualBrailleDisplay(const VirtualBrailleDisplay&) = delete;
    VirtualBrailleDisplay& operator=(const VirtualBrailleDisplay&) = delete;

    /// BRLAPI_HOST and BRLAPI_AUTH for a client of this brltty.
    const std::string& brlapiHost() const { return host_; }
    const std::string& brlapiAuth() const { return auth_; }
    /// NAME=value entries for a client program's environment.
    std::vector<std::string> clientEnvironment() const;

    /// Waits for the next braille line brltty writes; nothing when none comes in time.
    std::optional<reading::BrailleCells> nextLine(std::chrono::milliseconds timeout);
    /// Waits until brltty writes exactly these cells; false when it does not in time.
    bool waitForLine(const reading::BrailleCells& expected, std::chrono::milliseconds timeout);
    /// Every line read so far, oldest first.
    const std::vector<reading::BrailleCells>& lines() const { return lines_; }

    /// A command of the display's own (a key): "FWINRT" pans right, "ROUTE 3" is a routing key.
    void press(std::string_view command);

    std::size_t cells() const { return cells_; }
    int port() const { return port_; }

  private:
    VirtualBrailleDisplay() = default;
    bool readMore(std::chrono::milliseconds timeout);

    std::string folder_;
    std::string host_;
    std::string auth_;
    pid_t pid_ = -1;
    int port_ = 0;
    int socket_ = -1;
    std::size_t cells_ = 0;
    std::string pending_;
    std::vector<reading::BrailleCells> lines_;
    std::size_t taken_ = 0;
};

}  // namespace test_support
