// Sets about 200 keys of every kind to the values of a new generation and flushes, forever, until
// it is killed. The crash test kills it at random moments and checks that the file it leaves is
// always one whole generation. Prints "ready" once the first flush has landed, so that the test
// kills a process that has a file to lose. Resumes from the generation it finds in the file.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: prefs_flush_loop DIRECTORY\n");
        return 2;
    }
    engine::KeyValueStore store(argv[1]);
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) {
        keys.push_back("key" + std::to_string(i));
    }
    std::int32_t generation = store.GetInt("generation", 0);
    bool announced = false;
    for (;;) {
        ++generation;
        store.SetInt("generation", generation);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            switch (i % 3) {
                case 0:
                    store.SetInt(keys[i], generation);
                    break;
                case 1:
                    store.SetFloat(keys[i], static_cast<float>(generation) + 0.25f);
                    break;
                default:
                    store.SetString(keys[i], "generation " + std::to_string(generation));
                    break;
            }
        }
        if (!store.Flush()) {
            return 1;
        }
        if (!announced) {
            if (::write(STDOUT_FILENO, "ready\n", 6) != 6) {
                return 1;
            }
            announced = true;
        }
    }
}
