#pragma once
// While SDL looks for a sound device, ALSA prints every failed probe on standard error in its
// own words ("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'", eight lines on a
// machine without a sound card). The program says once, in one line, that it has no sound;
// this guard keeps ALSA's own lines back for as long as it lives, then puts ALSA's default
// handler back.

namespace platform {

class QuietAlsaErrors {
  public:
    QuietAlsaErrors();
    ~QuietAlsaErrors();
    QuietAlsaErrors(const QuietAlsaErrors&) = delete;
    QuietAlsaErrors& operator=(const QuietAlsaErrors&) = delete;
};

}  // namespace platform
