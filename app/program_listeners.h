#pragma once
// Who is told, besides the learner, what the program does: given to the program by main with
// the machine, each for the whole run. Null: nobody listens to that.

#include "app/input_observer.h"
#include "platform/answer_listener.h"

struct ProgramListeners {
    /// Each answer's verdict and where the learner is in a word (a braille display's line).
    platform::AnswerListener* answers = nullptr;
    /// Every key and character the program reads (a runner's transcript).
    InputObserver* input = nullptr;
};
