// The platform's key-value store: integers, floats and texts under string keys, kept in memory
// and written to one file, `prefs.json` in the store's directory, only when Flush is called.
// Keys share one key space: setting a key as one kind replaces whatever the key held as another
// kind, and getting a key as a kind it does not hold returns the default. A flush makes the
// file's bytes on the caller's thread and hands them to the store's writer thread
// (StoreWriter), which replaces the file durably (DurableStoreFile: temporary file, fsync,
// rename, fsync of the directory), so a crash or a kill at any moment leaves either the
// previous file or the new one, whole, and a frame that saves never waits for the disk; when
// prefs.json is a symbolic link, the link stays and its final target is the file replaced.
// Loading reads the file value by value: a value that cannot be read is skipped with a warning
// naming its key and the file is copied aside first (`prefs.json.corrupt-N`, the first free N),
// so nothing readable is lost and nothing unreadable is gone for good. Top-level members this
// build does not know (a later version's) are written back unchanged by every Flush. A file that
// cannot be read at all (not a regular file, larger than MaxFileSize, not a JSON object) is never
// opened when it is not a regular file and never deleted: it is moved aside to the next
// `prefs.json.corrupt-N` with a warning and the store starts empty. One store owns its directory;
// the game's entry point (or a test fixture) creates it and installs it with SetCurrent, and game
// code reaches it through Current on the main thread. The destructor waits for the flushes
// started (a clean exit loses none of them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/store/StoreFile.h"
#include "engine/store/StoreWriter.h"

namespace engine {

class KeyValueStore {
public:
    using Value = std::variant<std::int32_t, float, std::optional<std::string>>;
    using Values = std::map<std::string, Value, std::less<>>;

    // A larger prefs.json is not read: the game's own file is a few kilobytes, and a file that
    // never ends (a link to a device) must not fill the memory.
    static constexpr std::uintmax_t MaxFileSize = 1 << 20;
    // Members this build does not know are kept only up to this depth of nesting, so that saving
    // them again cannot exhaust the stack.
    static constexpr int MaxUnknownDepth = 64;

    // What the bytes of one prefs.json hold.
    struct Contents {
        Values values;
        // The top-level members this build does not know, each as its compact JSON text.
        std::map<std::string, std::string, std::less<>> unknownMembers;
    };
    struct ParseResult {
        Contents contents;
        // One line per key or member that was skipped, naming it and why.
        std::vector<std::string> skipped;
        // Why nothing at all could be read (not JSON, not an object); empty when it could.
        std::string error;
    };
    // Reads the bytes of a prefs.json value by value. Pure: no file, no log, and no exception for
    // any bytes.
    static ParseResult Parse(std::string_view bytes);
    // The bytes of a prefs.json holding `contents`, which Parse reads back as the same contents
    // (bytes of a text that are not UTF-8 come back as U+FFFD; an unknown member whose text is
    // not JSON, or that is named like a section, is left out).
    static std::string Serialize(const Contents& contents);
    // The same bytes into `out`, replacing what it held and reusing its memory.
    static void SerializeInto(const Contents& contents, std::string& out);

    // Loads `directory/prefs.json` when it exists; a missing directory or file is an empty store.
    explicit KeyValueStore(std::filesystem::path directory);
    // Uninstalls itself when it is the current store, once the flushes started are written.
    // Changes not flushed are lost.
    ~KeyValueStore();

    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // --- Values
    // The deleted overloads keep a double, a bool or an enumeration from narrowing silently.
    void SetInt(std::string_view key, std::int32_t value);
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    template <class T>
    void SetInt(std::string_view key, T value) = delete;
    template <class T>
    std::int32_t GetInt(std::string_view key, T defaultValue) const = delete;

    // Floats read back bit for bit, non-finite ones and NaN payloads included.
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue) const;
    template <class T>
    void SetFloat(std::string_view key, T value) = delete;
    template <class T>
    float GetFloat(std::string_view key, T defaultValue) const = delete;

    // A text may be "no text" (nullopt): a key can hold no text, which is not the same as the key
    // being absent (an absent key returns the default, a key holding no text returns nullopt).
    void SetString(std::string_view key, std::optional<std::string> value);
    std::optional<std::string> GetString(std::string_view key,
                                         std::optional<std::string> defaultValue) const;
    void SetString(std::string_view key, std::nullptr_t) = delete;
    std::optional<std::string> GetString(std::string_view key, std::nullptr_t) const = delete;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // --- Persistence
    // Starts writing every value to the file and returns at once: the bytes are made here, the
    // disk work is the writer thread's. Returns false, after logging an error, only when the file
    // must not be replaced yet (a damaged prefs.json that could not be moved or copied aside). A
    // write that fails on the writer thread is logged on this thread by the next call below
    // (the game calls CollectWrites every frame), with an error that names the file and the
    // reason; the values stay in memory and the next flush writes them again. A flush with
    // nothing changed since the last successful one writes nothing. A file that was read only in
    // part is rewritten by the first flush, once its copy is aside.
    bool StartFlush();
    // StartFlush, then waits until the file holds every value: false, after logging why, when it
    // does not.
    bool Flush();
    // Waits until the flushes started are on the disk, without starting one: false, after
    // logging why, when the newest of them failed.
    bool FinishFlushes();
    // Logs the writes that failed since the last call and, when the newest state failed, marks
    // the values unsaved so that the next flush writes them again. Cheap when nothing happened.
    void CollectWrites();
    // Where the flushes go, from the next one on (those started are finished first): a test
    // makes the disk slow or failing with a StoreFile of its own. A DurableStoreFile of file()
    // by default.
    void setStoreFile(std::unique_ptr<StoreFile> file);
    const std::filesystem::path& file() const { return m_file; }

    // --- The running game's store
    // Current without an installed store is a programming error and aborts with a message.
    static KeyValueStore& Current();
    // Installs the store that Current returns; nullptr uninstalls. The caller keeps ownership.
    static void SetCurrent(KeyValueStore* store);

private:
    void Load();
    // Moves an unreadable prefs.json to the first free `prefs.json.corrupt-N`.
    bool MoveUnreadableFileAside(std::string_view reason);
    // Writes the bytes of a prefs.json read only in part to the first free `prefs.json.corrupt-N`
    // and returns its path; an empty path, after an error, when no copy could be made.
    std::filesystem::path KeepCopyAside();
    std::filesystem::path AsidePath(int n) const;
    void Put(std::string_view key, Value value);

    std::filesystem::path m_directory;
    std::filesystem::path m_file;
    std::filesystem::path m_temporaryFile;
    Contents m_contents;
    // The buffer the next flush's text is made in; it circulates with the writer's own two, so
    // that a flush reuses their memory.
    std::string m_serialized;
    // True while the memory holds a change that no flush started has.
    bool m_dirty = false;
    // True while the newest flush started failed to reach the disk.
    bool m_lastWriteFailed = false;
    StoreWriter::Outcome m_outcome;
    // True while an unreadable prefs.json could not be moved aside; Flush must not replace it.
    bool m_unreadableFileInPlace = false;
    // The bytes of a prefs.json read only in part, until their copy is aside; Flush must not
    // replace the file before.
    std::optional<std::string> m_copyToKeep;
    // Last: it is finished and its thread ended before anything above goes.
    StoreWriter m_writer;
};

}  // namespace engine
