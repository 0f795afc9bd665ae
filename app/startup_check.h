#pragma once
// The lesson check as RAVIK runs it at start-up in its data folder (the current directory): the
// findings go to ravik.log, where ravik.dat stops loading is told to the diagnostics too (and
// every finding, when the log cannot be written), and a lesson that cannot be completed is told
// to the learner in one short spoken message.

#include <cstdint>

#include "app/lesson_check.h"
#include "platform/calendar_clock.h"
#include "platform/diagnostics.h"

class Panels;

/// Whether a finding means that some lesson that exists cannot be completed (or left). A kind
/// without a first level is not among them: the challenge says so itself when it is chosen.
bool stopsALesson(const lesson_check::Finding& finding);

/// Checks the current directory, writes ravik.log and the diagnostics, and speaks the warning.
/// Gives the report.
lesson_check::Report runStartupCheck(
    Panels& panels, platform::CalendarClock& clock, platform::Diagnostics& diagnostics,
    const keyboard::KeyboardProfile& keyboard = keyboard::KeyboardProfile::of(platform::KeyboardKind::PC98));
