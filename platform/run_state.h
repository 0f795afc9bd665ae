#pragma once
// The state that one run of the program keeps outside its objects: the graphics system's one
// screen state (with whoever watches what it draws), the panels' shared serials. Each part is made on first
// use inside the run that is current and dies with it, so two runs in one process (the tests,
// the soak) never see each other's state. Code used outside any run (unit tests of a single
// subsystem) shares one run that lasts as long as the process.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace platform {

class RunState {
  public:
    /// Becomes the current run until destroyed; the run that was current before comes back then.
    RunState();
    ~RunState();
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;

    /// The current run.
    static RunState& current();

    /// This run's part of type T, value-initialised on first use. Parts die in the reverse
    /// order of their making.
    template <typename T>
    T& part() {
        const std::type_index type(typeid(T));
        for (auto& [partType, pointer] : parts_) {
            if (partType == type) {
                return *static_cast<T*>(pointer.get());
            }
        }
        auto made =
            std::unique_ptr<void, void (*)(void*)>(new T{}, [](void* p) { delete static_cast<T*>(p); });
        T& result = *static_cast<T*>(made.get());
        parts_.emplace_back(type, std::move(made));
        return result;
    }

  private:
    explicit RunState(std::nullptr_t) {}

    std::vector<std::pair<std::type_index, std::unique_ptr<void, void (*)(void*)>>> parts_;
    RunState* previous_ = nullptr;
};

/// The current run's part of type T.
template <typename T>
T& perRun() {
    return RunState::current().part<T>();
}

}  // namespace platform
