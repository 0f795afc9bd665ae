#pragma once
// The break guard: for the whole run, nothing the user presses stops the program from outside.
// On this platform that means the terminal's stop signals (Ctrl+C, Ctrl+\, Ctrl+Z) are
// ignored, and break checking is switched off; destruction puts both back (checking on).

#include <cstdint>

class non_stop {
  public:
    explicit non_stop(std::int16_t value);
    ~non_stop();
    non_stop(const non_stop&) = delete;
    non_stop& operator=(const non_stop&) = delete;

  private:
    std::int16_t value_;
};
