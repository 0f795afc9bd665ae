#include "devices/braille/brlapi_braille_output.h"

#include <brlapi.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "answer_marks_texts.h"
#include "devices/braille/braille_line.h"

namespace platform {

namespace {

/// At most this many utterances of one message are kept for a display that connects later.
constexpr std::size_t MAX_KEPT_UTTERANCES = 64;
/// Events waiting for the worker beyond this many lose the oldest.
constexpr std::size_t MAX_QUEUED_EVENTS = 1024;
/// How long the destructor waits for the worker to write the last line and let go.
constexpr std::chrono::milliseconds FAREWELL_WAIT{2000};

struct KeyTaken {};
struct WordProgress {
    std::string sjisText;
};
struct QuestionAsked {
    std::string sjisText;
};
struct ResultsFollow {};
struct VerdictFollows {};
using Event = std::variant<std::string, KeyTaken, AnswerVerdict, QuestionAsked, ResultsFollow, VerdictFollows,
                           WordProgress>;

/// The mark a verdict is written with, in Shift JIS.
std::string_view markText(AnswerVerdict verdict) {
    return verdict == AnswerVerdict::RIGHT ? answer_marks_texts::RIGHT_ANSWER_MARK
                                           : answer_marks_texts::WRONG_ANSWER_MARK;
}

/// What stands before the message: the verdict's mark, then where the learner is in a word.
std::string markText(const std::optional<AnswerVerdict>& verdict, const std::string& progress) {
    std::string text = verdict ? std::string(markText(*verdict)) : std::string();
    if (!progress.empty()) {
        text += (text.empty() ? "" : " ");
        text += progress;
    }
    return text;
}

/// What was said since the last key, in Shift JIS, and the verdict on that key, for a display
/// that connects in the middle.
class KeptMessage {
  public:
    void add(const std::string& text) {
        startPending();
        texts_.push_back(text);
        if (texts_.size() > MAX_KEPT_UTTERANCES) {
            texts_.pop_front();
        }
    }
    /// An utterance put before the others (the verdict of a challenge).
    void addFirst(const std::string& text) {
        startPending();
        texts_.push_front(text);
        if (texts_.size() > MAX_KEPT_UTTERANCES) {
            texts_.pop_back();
        }
    }
    void judged(AnswerVerdict verdict) {
        startPending();
        verdict_ = verdict;
    }
    /// Kept across keys: it is the word's state until the next one replaces it.
    void progress(std::string text) { progress_ = std::move(text); }
    const std::string& progress() const { return progress_; }
    void keyTaken() { newPending_ = true; }
    const std::deque<std::string>& texts() const { return texts_; }
    const std::optional<AnswerVerdict>& verdict() const { return verdict_; }
    bool newPending() const { return newPending_; }

  private:
    void startPending() {
        if (newPending_) {
            texts_.clear();
            verdict_.reset();
            newPending_ = false;
        }
    }

    std::deque<std::string> texts_;
    std::optional<AnswerVerdict> verdict_;
    std::string progress_;
    bool newPending_ = false;
};

/// Whether the session names the tty it runs on, which BrlAPI puts before every tty path.
bool sessionNamesItsTty() {
    for (const char* name : {"WINDOWPATH", "XDG_VTNR"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

/// An exception from the server (a request it refused) ends nothing here: the connection is
/// dropped and made again. BrlAPI's default handler would abort the program.
void BRLAPI_STDCALL noteException(brlapi_handle_t*, int, brlapi_packetType_t, const void*, std::size_t) {}

}  // namespace

struct BrlapiBrailleOutput::Shared {
    explicit Shared(BrlapiConnectionOptions o)
        : options(std::move(o)), wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~Shared() {
        if (wakeFd >= 0) {
            ::close(wakeFd);
        }
    }

    void post(Event event) {
        {
            const std::lock_guard lock(mutex);
            // A worker held up by a stalled server keeps only the newest events.
            if (events.size() >= MAX_QUEUED_EVENTS) {
                events.pop_front();
            }
            events.push_back(std::move(event));
        }
        wake();
    }
    void wake() const {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFd, &one, sizeof one);
    }

    const BrlapiConnectionOptions options;
    const int wakeFd;
    std::mutex mutex;
    std::deque<Event> events;
    bool stopping = false;
    bool finished = false;
    std::condition_variable finishedChanged;
    std::atomic<bool> connected{false};
};

namespace {

class Worker {
  public:
    explicit Worker(std::shared_ptr<BrlapiBrailleOutput::Shared> shared)
        : shared_(std::move(shared)),
          handleStorage_(std::malloc(brlapi_getHandleSize())),
          handle_(static_cast<brlapi_handle_t*>(handleStorage_)) {}
    ~Worker() { std::free(handleStorage_); }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    void run() {
        // A server that vanished turns a write into SIGPIPE; on this thread it only fails the write.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

        auto nextAttempt = std::chrono::steady_clock::now();
        bool stopping = false;
        while (!stopping) {
            if (fd_ < 0 && std::chrono::steady_clock::now() >= nextAttempt) {
                if (connect()) {
                    show();  // the message so far, at once
                } else {
                    nextAttempt = std::chrono::steady_clock::now() + shared_->options.retryInterval;
                }
            }
            int timeoutMs = -1;
            if (fd_ < 0) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    nextAttempt - std::chrono::steady_clock::now());
                timeoutMs = static_cast<int>(std::max<std::int64_t>(0, left.count()));
            }
            pollfd fds[2] = {{shared_->wakeFd, POLLIN, 0}, {fd_, POLLIN, 0}};
            ::poll(fds, fd_ >= 0 ? 2 : 1, timeoutMs);
            std::uint64_t count = 0;
            [[maybe_unused]] const auto read = ::read(shared_->wakeFd, &count, sizeof count);

            stopping = takeEvents();
            if (fd_ >= 0 && (fds[1].revents & POLLIN) != 0) {
                readKeys();
            }
            if (fd_ >= 0 && (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
                disconnect();  // the server went away
            }
            if (fd_ >= 0) {
                show();
            }
            if (fd_ < 0 && disconnectedAt_) {
                // Survived a server that went away: try again after the interval.
                nextAttempt = *disconnectedAt_ + shared_->options.retryInterval;
                disconnectedAt_.reset();
            }
        }
        disconnect();
    }

  private:
    bool connect() {
        const BrlapiConnectionOptions& options = shared_->options;
        brlapi_connectionSettings_t settings{};
        settings.host = options.host.empty() ? nullptr : options.host.c_str();
        settings.auth = options.auth.empty() ? nullptr : options.auth.c_str();
        const int fd = brlapi__openConnection(handle_, &settings, nullptr);
        if (fd < 0) {
            return false;
        }
        brlapi__setExceptionHandler(handle_, noteException);
        // BrlAPI starts the path with the session's tty (WINDOWPATH, else XDG_VTNR) itself. The
        // program's X window goes under it, where xbrlapi looks for the window with the focus;
        // a session that names no tty cannot place a window, and takes the display itself, as a
        // program without a window does. (BrlAPI's default tty would follow WINDOWID, the
        // window of the terminal the program was started from, not the program's.)
        const std::optional<std::uint32_t>& window = shared_->options.xWindowId;
        const int windowPath[] = {window ? static_cast<int>(*window) : 0};
        if ((!window || !sessionNamesItsTty() ||
             brlapi__enterTtyModeWithPath(handle_, windowPath, 1, nullptr) < 0) &&
            brlapi__enterTtyModeWithPath(handle_, nullptr, 0, nullptr) < 0) {
            brlapi__closeConnection(handle_);
            return false;
        }
        fd_ = fd;
        if (!translator_ && shared_->options.makeTranslator) {
            translator_ = shared_->options.makeTranslator();
        }
        // The message said so far, for a display that comes in the middle of it.
        line_ = BrailleLine{};
        for (const std::string& text : kept_.texts()) {
            line_.append(translate(text));
        }
        if (kept_.verdict() || !kept_.progress().empty()) {
            line_.mark(translate(markText(kept_.verdict(), kept_.progress())));
        }
        if (kept_.newPending()) {
            line_.startMessage();
        }
        shown_.clear();
        shared_->connected = true;
        return true;
    }

    void disconnect() {
        if (fd_ < 0) {
            return;
        }
        brlapi__leaveTtyMode(handle_);
        brlapi__closeConnection(handle_);
        fd_ = -1;
        shared_->connected = false;
        disconnectedAt_ = std::chrono::steady_clock::now();
    }

    /// Applies what the program handed over; true when the output is being closed.
    bool takeEvents() {
        std::deque<Event> events;
        bool stopping = false;
        {
            const std::lock_guard lock(shared_->mutex);
            events.swap(shared_->events);
            stopping = shared_->stopping;
        }
        for (Event& event : events) {
            if (std::holds_alternative<KeyTaken>(event)) {
                kept_.keyTaken();
                line_.startMessage();
                continue;
            }
            if (const AnswerVerdict* verdict = std::get_if<AnswerVerdict>(&event)) {
                kept_.judged(*verdict);
                if (fd_ >= 0) {
                    line_.mark(translate(markText(kept_.verdict(), kept_.progress())));
                }
                // The question is not said again after a wrong key: the line shows it beside the
                // key, so that the learner reads what to look for.
                if (*verdict == AnswerVerdict::WRONG && !question_.empty()) {
                    kept_.add(question_);
                    if (fd_ >= 0) {
                        line_.append(translate(question_));
                    }
                }
                continue;
            }
            if (WordProgress* progress = std::get_if<WordProgress>(&event)) {
                kept_.progress(std::move(progress->sjisText));
                if (fd_ >= 0) {
                    line_.mark(translate(markText(kept_.verdict(), kept_.progress())));
                }
                continue;
            }
            if (const QuestionAsked* asked = std::get_if<QuestionAsked>(&event)) {
                question_ = asked->sjisText;
                continue;
            }
            if (std::holds_alternative<ResultsFollow>(event)) {
                question_.clear();
                kept_.keyTaken();
                line_.startMessage();
                continue;
            }
            if (std::holds_alternative<VerdictFollows>(event)) {
                verdictNext_ = true;
                continue;
            }
            const std::string& text = std::get<std::string>(event);
            if (verdictNext_) {
                verdictNext_ = false;
                kept_.addFirst(text);
                if (fd_ >= 0) {
                    line_.lead(translate(text));
                }
                continue;
            }
            kept_.add(text);
            if (fd_ >= 0) {
                line_.append(translate(text));
            }
        }
        return stopping;
    }

    reading::BrailleCells translate(const std::string& sjisText) {
        return translator_ ? translator_->translateSjis(sjisText) : reading::BrailleCells{};
    }

    void readKeys() {
        brlapi_keyCode_t code = 0;
        while (true) {
            const int got = brlapi__readKey(handle_, 0, &code);
            if (got < 0) {
                disconnect();
                return;
            }
            if (got == 0) {
                return;
            }
            pan(code);
        }
    }

    void pan(brlapi_keyCode_t code) {
        if ((code & BRLAPI_KEY_TYPE_MASK) != BRLAPI_KEY_TYPE_CMD) {
            return;
        }
        const std::size_t width = width_ == 0 ? 1 : width_;
        switch (code & (BRLAPI_KEY_CMD_BLK_MASK | BRLAPI_KEY_CMD_ARG_MASK)) {
            case BRLAPI_KEY_CMD_FWINRT:
            case BRLAPI_KEY_CMD_FWINRTSKIP:
                line_.panForward(width);
                break;
            case BRLAPI_KEY_CMD_FWINLT:
            case BRLAPI_KEY_CMD_FWINLTSKIP:
                line_.panBack(width);
                break;
            case BRLAPI_KEY_CMD_TOP:
            case BRLAPI_KEY_CMD_TOP_LEFT:
            case BRLAPI_KEY_CMD_LNBEG:
                line_.panToStart();
                break;
            case BRLAPI_KEY_CMD_BOT:
            case BRLAPI_KEY_CMD_BOT_LEFT:
            case BRLAPI_KEY_CMD_LNEND:
                line_.panToEnd(width);
                break;
            default:
                // Routing keys and every other command: nothing, and never a key for the program.
                break;
        }
    }

    void show() {
        unsigned int columns = 0;
        unsigned int rows = 0;
        if (brlapi__getDisplaySize(handle_, &columns, &rows) < 0) {
            disconnect();
            return;
        }
        const std::size_t width = std::size_t{columns} * std::size_t{rows == 0 ? 1 : rows};
        if (width == 0) {
            return;
        }
        if (width != width_) {
            width_ = width;
            shown_.clear();
        }
        reading::BrailleCells cells = line_.window(width);
        if (cells == shown_) {
            return;
        }
        if (brlapi__writeDots(handle_, cells.data()) < 0) {
            disconnect();
            return;
        }
        shown_ = std::move(cells);
    }

    std::shared_ptr<BrlapiBrailleOutput::Shared> shared_;
    void* handleStorage_;
    brlapi_handle_t* handle_;
    int fd_ = -1;
    std::optional<std::chrono::steady_clock::time_point> disconnectedAt_;
    std::unique_ptr<reading::KanaBrailleTranslator> translator_;
    KeptMessage kept_;
    /// The key the challenge asks for now, in Shift JIS; empty outside a challenge.
    std::string question_;
    /// The next utterance is a challenge's verdict and goes first on the line.
    bool verdictNext_ = false;
    BrailleLine line_;
    reading::BrailleCells shown_;
    std::size_t width_ = 0;
};

}  // namespace

BrlapiBrailleOutput::BrlapiBrailleOutput(BrlapiConnectionOptions options)
    : shared_(std::make_shared<Shared>(std::move(options))) {
    if (shared_->wakeFd < 0) {
        return;
    }
    std::thread([shared = shared_] {
        // Everything the worker loaded is gone before the destructor may return.
        Worker(shared).run();
        const std::lock_guard lock(shared->mutex);
        shared->finished = true;
        shared->finishedChanged.notify_all();
    }).detach();
}

BrlapiBrailleOutput::~BrlapiBrailleOutput() {
    if (shared_->wakeFd < 0) {
        return;
    }
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    lock.unlock();
    shared_->wake();
    // The worker holds its own share of the state: one stuck in a stalled server's connection
    // is left behind rather than holding the program up.
    lock.lock();
    shared_->finishedChanged.wait_for(lock, FAREWELL_WAIT, [this] { return shared_->finished; });
}

void BrlapiBrailleOutput::say(std::string_view sjisText) {
    shared_->post(std::string(sjisText));
}

void BrlapiBrailleOutput::keyTaken() {
    shared_->post(KeyTaken{});
}

void BrlapiBrailleOutput::answerJudged(AnswerVerdict verdict) {
    shared_->post(verdict);
}

void BrlapiBrailleOutput::wordProgress(std::string_view sjisText) {
    shared_->post(WordProgress{std::string(sjisText)});
}

void BrlapiBrailleOutput::questionAsked(std::string_view sjisQuestion) {
    shared_->post(QuestionAsked{std::string(sjisQuestion)});
}

void BrlapiBrailleOutput::resultsFollow() {
    shared_->post(ResultsFollow{});
}

void BrlapiBrailleOutput::verdictFollows() {
    shared_->post(VerdictFollows{});
}

bool BrlapiBrailleOutput::connected() const {
    return shared_->connected;
}

}  // namespace platform
