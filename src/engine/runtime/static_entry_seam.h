#pragma once

namespace engine {

class Runtime;

// The one way in to the running engine for code that has no world to ask: the
// static operations the game's types must offer (the log manager's, the vibration
// manager's, the data manager's front doors, the interface's current instance).
// The composition root installs its runtime for the length of its run; code with
// a world uses the world's services instead.
class StaticEntrySeam {
public:
    // Null while no composition root has installed one.
    static Runtime* runtime() { return installed_; }

    // Held by the composition root while its runtime runs; a second one at the same time is refused.
    class Installation {
    public:
        explicit Installation(Runtime& runtime);
        ~Installation();
        Installation(const Installation&) = delete;
        Installation& operator=(const Installation&) = delete;

    private:
        Runtime& runtime_;
    };

private:
    static Runtime* installed_;
};

}  // namespace engine
