// An environment variable set to the game's own default for as long as this object lives,
// for a library that reads its settings from the environment while SDL starts it (X's compose
// table, Mesa's rasteriser threads). A value the player set is left as it is. The variable is
// taken away again when the object goes, so that programs the game opens later (a web
// browser) see the player's environment. Use it on the main thread, before other threads
// read the environment.
#pragma once

namespace sdl {

class EnvironmentDefault {
public:
    EnvironmentDefault(const char* variable, const char* value);
    ~EnvironmentDefault();
    EnvironmentDefault(const EnvironmentDefault&) = delete;
    EnvironmentDefault& operator=(const EnvironmentDefault&) = delete;

    // Whether the game's value is the one in force (the player had set none).
    bool set() const { return m_set; }

private:
    const char* m_variable;
    bool m_set = false;
};

}  // namespace sdl
