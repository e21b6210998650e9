/*
 * Keeps typed values in memory under text keys and saves them as one JSON file. The constructor
 * loads the file; setters change the map and mark it dirty; `StartFlush` prints the whole map and
 * hands the text to the writer, whose outcome `CollectWrites` picks up later and turns back into
 * dirty if the newest write failed. A file that cannot be used, or only in part, is first moved or
 * copied aside, and until that works `StartFlush` writes nothing, so no stored data is lost.
 * Members the code does not know are carried through from load to save.
 */
#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/OneLine.h"
#include "engine/store/DurableStoreFile.h"
#include "engine/store/StoreText.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// These names are part of the file format. After a rename, the values in existing files would be
// read as an unknown member and no longer be found by the getters.
constexpr const char* IntSection = "int";
constexpr const char* FloatSection = "float";
constexpr const char* TextSection = "text";

// Holds the installed store as a function-local static, and returns a reference so that
// `SetCurrent` and the destructor can assign through it.
KeyValueStore*& CurrentStore() {
    static KeyValueStore* store = nullptr;
    return store;
}

using StoreText::Quoted;
using StoreText::Reason;

// --- Float encoding
// A finite float is a JSON number: float to double is exact and the double is written with the
// shortest text that reads back as the same double, so the float comes back bit for bit. JSON has
// no number for the others, so they are texts: "inf", "-inf", and "nan(0x7fc00000)" with the
// IEEE-754 bits of the NaN, so that its sign and payload survive too.

constexpr std::string_view NanPrefix = "nan(0x";
constexpr std::string_view NanSuffix = ")";

Json EncodeFloat(float value) {
    if (std::isfinite(value)) {
        return static_cast<double>(value);
    }
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    char digits[8];
    // The bit pattern is copied, not converted: 0x7fc00000 becomes the digits 7fc00000. Eight
    // characters are enough for any 32 bits in hexadecimal.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const auto end = std::to_chars(digits, digits + sizeof digits, bits, 16).ptr;
    const std::string hex(digits, end);
    return std::string(NanPrefix) + std::string(8 - hex.size(), '0') + hex + std::string(NanSuffix);
}

// Undoes `EncodeFloat`, and gives `nullopt` for anything that function could not stand for, so
// that `Parse` reports the key instead of storing a changed value.
std::optional<float> DecodeFloat(const Json& json) {
    if (json.is_number()) {
        const double value = json.get<double>();
        // Written as a negated `<=` so that a NaN would fail it as well. A number such as 1e39
        // fits a double but not a float, and is refused before the cast, which is undefined for
        // values out of range.
        if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
            return std::nullopt;
        }
        return static_cast<float>(value);
    }
    if (!json.is_string()) {
        return std::nullopt;
    }
    const std::string_view text = json.get_ref<const std::string&>();
    if (text == "inf") {
        return std::numeric_limits<float>::infinity();
    }
    if (text == "-inf") {
        return -std::numeric_limits<float>::infinity();
    }
    // The length is checked together with both ends, so exactly eight characters lie between them:
    // 6 for the prefix, 8 digits and 1 for the suffix make 15.
    if (!text.starts_with(NanPrefix) || !text.ends_with(NanSuffix) ||
        text.size() != NanPrefix.size() + 8 + NanSuffix.size()) {
        return std::nullopt;
    }
    const std::string_view hex = text.substr(NanPrefix.size(), 8);
    std::uint32_t bits = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    // `from_chars` stops quietly at the first character that is not a hexadecimal digit, so the
    // end must be compared too: "7fc0zzzz" parses without an error but stops after four
    // characters.
    if (error != std::errc() || end != hex.data() + hex.size()) {
        return std::nullopt;
    }
    const auto value = std::bit_cast<float>(bits);
    // Bits of an ordinary number are refused in this form: 3f800000 would be 1.0, which belongs in
    // the file as a JSON number.
    if (!std::isnan(value)) {
        return std::nullopt;
    }
    return value;
}

// Accepts integers only; 1.0 is a floating-point number to the library and is refused, not
// rounded.
std::optional<std::int32_t> DecodeInt(const Json& json) {
    if (!json.is_number_integer()) {
        return std::nullopt;
    }
    // The parser stores integers without a minus sign as unsigned, so they are compared as
    // unsigned: 2147483647 passes and 2147483648 does not. Reading them as signed first could wrap
    // a huge value into the valid range.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            return std::nullopt;
        }
        return static_cast<std::int32_t>(value);
    }
    const auto value = json.get<std::int64_t>();
    if (value < std::numeric_limits<std::int32_t>::min() ||
        value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// Same bits, same kind: a NaN set again is no change, and -0 replacing 0 is one.
template <class Value>
bool SameValue(const Value& a, const Value& b) {
    // The kind counts as part of the value: the float 1.0 replacing the integer 1 is a change,
    // because it moves the key to another section of the file.
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

// How deep `json` nests, counted up to `limit` + 1: walked with a stack of its own, so that a
// file nested deeper than any stack is measured without recursion.
int NestingDepth(const Json& json, int limit) {
    // The value itself is level 1, so a plain number gives 1 and [[5]] gives 3. Children are
    // queued with their parent's level plus one.
    int deepest = 0;
    std::vector<std::pair<const Json*, int>> pending = {{&json, 1}};
    while (!pending.empty()) {
        // Copied out, not referenced, because `pop_back` destroys the entry and `emplace_back`
        // below may move the others.
        const auto [node, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        // One level past the limit settles the answer for the caller, so the rest of a large
        // document is not walked.
        if (deepest > limit) {
            break;
        }
        if (node->is_structured()) {
            for (const Json& child : *node) {
                pending.emplace_back(&child, depth + 1);
            }
        }
    }
    return deepest;
}

std::string KindWanted(std::string_view section) {
    if (section == IntSection) {
        return "an integer of 32 bits";
    }
    if (section == FloatSection) {
        return "a float (a number within the float range, \"inf\", \"-inf\" or \"nan(0x...)\")";
    }
    return "a text or null";
}

// A reason quoted from the parser names the text it stopped at, which may be long.
std::string Shortened(std::string text) {
    return OneLine(std::move(text), 200);
}

std::string FileKind(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    switch (type) {
        case file_type::directory:
            return "it is a directory, not a regular file";
        case file_type::fifo:
            return "it is a FIFO, not a regular file";
        case file_type::character:
        case file_type::block:
            return "it is a device, not a regular file";
        case file_type::socket:
            return "it is a socket, not a regular file";
        default:
            return "it is not a regular file";
    }
}

// The three outcomes lead `Load` three ways: with ABSENT the store starts empty, with UNREADABLE
// the file is moved aside, and with READ the bytes are parsed. The bytes are complete only for
// READ; after a failure part way they may hold a piece of the file.
enum class FileRead { ABSENT, READ, UNREADABLE };

// Reads the whole of a prefs.json that is a regular file of at most MaxFileSize bytes. Anything
// else is never opened: opening a FIFO waits for a writer, and a device may never end.
FileRead ReadStoreFile(const std::filesystem::path& file, std::string& bytes,
                       std::string& problem) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    // Tested before `error`, since a missing file may set the error as well and must not be taken
    // for an unreadable one. `status` follows links, so a link to a missing file is ABSENT too.
    if (status.type() == std::filesystem::file_type::not_found) {
        return FileRead::ABSENT;
    }
    if (error) {
        problem = "it cannot be inspected (" + error.message() + ")";
        return FileRead::UNREADABLE;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        problem = FileKind(status.type());
        return FileRead::UNREADABLE;
    }
    const auto tooLarge = [&] {
        problem = "it is larger than " + std::to_string(KeyValueStore::MaxFileSize) + " bytes";
        return FileRead::UNREADABLE;
    };
    // An early refusal that saves reading a file known to be too large. A failure to get the size
    // is let pass, because the read loop enforces the same limit by itself.
    const auto size = std::filesystem::file_size(file, error);
    if (!error && size > KeyValueStore::MaxFileSize) {
        return tooLarge();
    }
    // Non-blocking, in case something else took the file's place since it was inspected.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        problem = "it cannot be opened (" + Reason(errno) + ")";
        return FileRead::UNREADABLE;
    }
    struct stat opened {};
    // Asks the open descriptor, not the path, so the answer is about the very file that will be
    // read.
    if (::fstat(descriptor, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(descriptor);
        problem = "it is not a regular file";
        return FileRead::UNREADABLE;
    }
    bytes.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            // The text is made before `close`, which could overwrite `errno`.
            problem = "it cannot be read (" + Reason(errno) + ")";
            ::close(descriptor);
            return FileRead::UNREADABLE;
        }
        if (count == 0) {
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(count));
        // Counts what was really read, since the file may have grown after its size was taken. The
        // buffer therefore exceeds the limit by one chunk at most.
        if (bytes.size() > KeyValueStore::MaxFileSize) {
            ::close(descriptor);
            return tooLarge();
        }
    }
    ::close(descriptor);
    return FileRead::READ;
}

}  // namespace

// --- Lifetime

KeyValueStore::KeyValueStore(std::filesystem::path directory)
    : m_directory(directory.empty() ? std::filesystem::path(".") : std::move(directory)),
      m_file(m_directory / "prefs.json"),
      m_temporaryFile(m_directory / "prefs.json.tmp"),
      m_writer(std::make_unique<DurableStoreFile>(m_file)) {
    // Runs after the members are set, and before any write is handed over, so the temporary file
    // that `Load` removes cannot belong to a write of this store.
    Load();
}

// Finishes the writes already handed over but starts none: changes made since the last flush are
// not saved here, so the owner calls `Flush` first if they matter.
KeyValueStore::~KeyValueStore() {
    FinishFlushes();
    // Uninstalls only itself; another store installed in the meantime stays current.
    if (CurrentStore() == this) {
        CurrentStore() = nullptr;
    }
}

// --- Values

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}

// A key held as another kind gives the default, the same as a missing key; nothing is converted
// between kinds. The other getters keep the same rule.
std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto found = m_contents.values.find(key);
    if (found == m_contents.values.end()) {
        return defaultValue;
    }
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value ? *value : defaultValue;
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = m_contents.values.find(key);
    if (found == m_contents.values.end()) {
        return defaultValue;
    }
    const auto* value = std::get_if<float>(&found->second);
    return value ? *value : defaultValue;
}

void KeyValueStore::SetString(std::string_view key, std::optional<std::string> value) {
    Put(key, std::move(value));
}

std::optional<std::string> KeyValueStore::GetString(std::string_view key,
                                                    std::optional<std::string> defaultValue) const {
    const auto found = m_contents.values.find(key);
    if (found == m_contents.values.end()) {
        return defaultValue;
    }
    const auto* value = std::get_if<std::optional<std::string>>(&found->second);
    // A stored null is a value of its own: it comes back as `nullopt`, not as the default. Only a
    // missing key or another kind gives the default.
    return value ? *value : defaultValue;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return m_contents.values.contains(key);
}

// Deleting a key that is not there leaves the store as it was, so it causes no write.
void KeyValueStore::DeleteKey(std::string_view key) {
    const auto found = m_contents.values.find(key);
    if (found != m_contents.values.end()) {
        m_contents.values.erase(found);
        m_dirty = true;
    }
}

// Clears the values only; the unknown members stay and are written again at the next flush.
void KeyValueStore::DeleteAll() {
    if (!m_contents.values.empty()) {
        m_contents.values.clear();
        m_dirty = true;
    }
}

// The one path by which the setters store a value. A key has one value of one kind, so setting a
// text under a key that held an integer replaces the integer. The dirty mark is set only for a
// real change, so that setting the same value again costs no write.
void KeyValueStore::Put(std::string_view key, Value value) {
    const auto found = m_contents.values.find(key);
    if (found == m_contents.values.end()) {
        m_contents.values.emplace(std::string(key), std::move(value));
        m_dirty = true;
    } else if (!SameValue(found->second, value)) {
        found->second = std::move(value);
        m_dirty = true;
    }
}

// --- Reading a file

KeyValueStore::ParseResult KeyValueStore::Parse(std::string_view bytes) {
    // Two grades of failure are kept apart: `error` means that nothing could be used, while
    // `skipped` lists the pieces left out of otherwise good contents. `Load` moves the file aside
    // for the first and keeps a copy for the second.
    ParseResult result;
    Json root;
    try {
        root = Json::parse(bytes);
    } catch (const Json::exception& error) {
        result.error = Shortened(error.what());
        return result;
    }
    if (!root.is_object()) {
        result.error = "it is not a JSON object";
        return result;
    }

    Values& values = result.contents.values;
    // The order decides who wins when a key appears in several sections: the first one read. With
    // "a" in both "int" and "float", the integer is kept and the float is reported as skipped.
    const std::string sections[] = {IntSection, FloatSection, TextSection};
    for (const std::string& section : sections) {
        const auto found = root.find(section);
        if (found == root.end()) {
            continue;
        }
        if (!found->is_object()) {
            result.skipped.push_back("the member \"" + section + "\" is not an object");
            continue;
        }
        for (const auto& [key, json] : found->items()) {
            // Stays empty if the JSON value does not fit the section's kind, which is how the
            // check below tells a bad value from a stored null: the latter is a set `Value` that
            // holds an empty optional.
            std::optional<Value> value;
            if (section == IntSection) {
                if (const auto decoded = DecodeInt(json)) {
                    value = Value(*decoded);
                }
            } else if (section == FloatSection) {
                if (const auto decoded = DecodeFloat(json)) {
                    value = Value(*decoded);
                }
            } else if (json.is_string()) {
                value = Value(std::optional<std::string>(json.get<std::string>()));
            } else if (json.is_null()) {
                value = Value(std::optional<std::string>());
            }
            const std::string name = "the key \"" + key + "\" in \"" + section + "\"";
            if (!value) {
                result.skipped.push_back(name + " is not " + KindWanted(section));
            } else if (!values.emplace(key, std::move(*value)).second) {
                result.skipped.push_back(name + " is stored under another kind before");
            }
        }
    }
    for (const auto& [member, json] : root.items()) {
        if (member == IntSection || member == FloatSection || member == TextSection) {
            continue;
        }
        // Measured before `dump`, which recurses once per level and could run out of stack on a
        // deeply nested member.
        if (NestingDepth(json, MaxUnknownDepth) > MaxUnknownDepth) {
            result.skipped.push_back("the member \"" + member + "\" nests deeper than " +
                                     std::to_string(MaxUnknownDepth) + " levels");
            continue;
        }
        // Kept as compact text, which `SerializeInto` parses again when it saves, so that contents
        // hold no JSON tree.
        result.contents.unknownMembers.emplace(
            member, json.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
    return result;
}

// --- Loading

void KeyValueStore::Load() {
    // A temporary file is only ever a flush that did not finish; the live file is prefs.json.
    std::error_code ignored;
    std::filesystem::remove(m_temporaryFile, ignored);

    std::string bytes;
    std::string problem;
    // ABSENT returns with the contents still empty. UNREADABLE does too, but whether saving is
    // allowed then depends on the move having worked.
    switch (ReadStoreFile(m_file, bytes, problem)) {
        case FileRead::ABSENT:
            return;
        case FileRead::UNREADABLE:
            MoveUnreadableFileAside(problem);
            return;
        case FileRead::READ:
            break;
    }
    ParseResult parsed = Parse(bytes);
    if (!parsed.error.empty()) {
        MoveUnreadableFileAside(parsed.error);
        return;
    }
    // What could be read is used even if something was skipped; the copy made below is what
    // preserves the rest.
    m_contents = std::move(parsed.contents);
    if (parsed.skipped.empty()) {
        return;
    }
    // Must be set before `KeepCopyAside`, which writes from it. If the copy fails the bytes stay
    // here, and `StartFlush` tries again before it writes anything.
    m_copyToKeep = std::move(bytes);
    const std::filesystem::path copy = KeepCopyAside();
    for (const std::string& skipped : parsed.skipped) {
        Log::Warning("The settings file " + Quoted(m_file) + " is read in part: " + skipped +
                     ", so it is skipped" +
                     (copy.empty() ? "; the file stays as it is until a copy of it can be made."
                                   : "; the whole file is kept in " + Quoted(copy) + "."));
    }
    // The file is rewritten without what was skipped at the next flush.
    m_dirty = true;
}

// The suffix is added to the file name itself, so n = 1 gives prefs.json.corrupt-1 in the same
// folder.
std::filesystem::path KeyValueStore::AsidePath(int n) const {
    std::filesystem::path aside = m_file;
    aside += ".corrupt-" + std::to_string(n);
    return aside;
}

// Writes `m_copyToKeep`, which must be set, to the first free aside name and returns that path, or
// an empty path on failure. With copies 1 and 2 present, the new one is number 3.
std::filesystem::path KeyValueStore::KeepCopyAside() {
    for (int n = 1;; ++n) {
        const std::filesystem::path aside = AsidePath(n);
        // Exclusive creation: a copy kept earlier is never overwritten.
        const int file =
            ::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (file < 0 && errno == EEXIST) {
            continue;
        }
        // From here `error` keeps the first failure; the later steps fill it only while it is 0,
        // so the log names the cause and not a consequence.
        int error = file < 0 ? errno : DurableStoreFile::WriteAll(file, *m_copyToKeep);
        if (file >= 0) {
            if (error == 0 && ::fsync(file) != 0) {
                error = errno;
            }
            if (::close(file) != 0 && error == 0) {
                error = errno;
            }
            // A partial copy is removed, which also leaves its number free for the next try.
            if (error != 0) {
                ::unlink(aside.c_str());
            }
        }
        if (error != 0) {
            Log::Error("Could not keep a copy of the settings file " + Quoted(m_file) + " in " +
                       Quoted(aside) + " (" + Reason(error) +
                       "). The file is kept unchanged, and nothing is saved until the copy is "
                       "made.");
            return {};
        }
        // Released only after the copy is synced and closed: an empty `m_copyToKeep` is what
        // allows `StartFlush` to replace the file.
        m_copyToKeep.reset();
        return aside;
    }
}

bool KeyValueStore::MoveUnreadableFileAside(std::string_view reason) {
    // Set before anything can fail and cleared only after the rename, so each early return leaves
    // it set and `StartFlush` refuses to write over the file.
    m_unreadableFileInPlace = true;
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = AsidePath(n);
        std::error_code error;
        // Looks at the name itself without following a link, so a link to nowhere also counts as
        // taken.
        const auto status = std::filesystem::symlink_status(aside, error);
        if (status.type() == std::filesystem::file_type::not_found) {
            break;
        }
        // Gives up here instead of trying the next number: in a folder that cannot be inspected
        // each name would fail alike and the loop would not end.
        if (error) {
            Log::Error("The settings file " + Quoted(m_file) + " cannot be read (" +
                       std::string(reason) + ") and cannot be moved aside: " + Quoted(aside) +
                       " cannot be inspected (" + error.message() +
                       "). It is kept, and nothing is saved until it can be moved.");
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(m_file, aside, error);
    if (error) {
        Log::Error("The settings file " + Quoted(m_file) + " cannot be read (" +
                   std::string(reason) + ") and cannot be moved to " + Quoted(aside) + " (" +
                   error.message() + "). It is kept, and nothing is saved until it can be moved.");
        return false;
    }
    m_unreadableFileInPlace = false;
    Log::Warning("The settings file " + Quoted(m_file) + " cannot be read (" + std::string(reason) +
                 "); it was moved to " + Quoted(aside) +
                 " and the game starts with empty progress and settings.");
    return true;
}

// --- Flushing

bool KeyValueStore::StartFlush() {
    // Comes first because a failed earlier write sets `m_dirty` again, and the test below must see
    // that for the values to be written once more.
    CollectWrites();
    // Both guards stand before the dirty test, so a flush with no changes still retries the move
    // or the copy. Writing before they succeed would replace the only copy of the old data.
    if (m_unreadableFileInPlace && !MoveUnreadableFileAside("it was unreadable at start")) {
        return false;
    }
    if (m_copyToKeep && KeepCopyAside().empty()) {
        return false;
    }
    if (!m_dirty) {
        return true;
    }
    // The whole contents are printed each time, not just the changes, so a newer write makes an
    // older one unnecessary.
    SerializeInto(m_contents, m_serialized);
    m_writer.Hand(m_serialized);
    // Cleared when the text is handed over, not when it is on the disk: a value set in the
    // meantime marks the store dirty for the next flush, and a failed write is marked again by
    // `CollectWrites`.
    m_dirty = false;
    m_lastWriteFailed = false;
    return true;
}

// True only if the flush could start and the newest write did not fail. If `StartFlush` refuses,
// the result is false without waiting for earlier writes.
bool KeyValueStore::Flush() {
    return StartFlush() && FinishFlushes();
}

// Collects after `Finish`, so that the outcome of the last write is included. The result speaks of
// writes handed over, not of changes made since.
bool KeyValueStore::FinishFlushes() {
    m_writer.Finish();
    CollectWrites();
    return !m_lastWriteFailed;
}

void KeyValueStore::CollectWrites() {
    if (!m_writer.TakeOutcome(m_outcome)) {
        return;
    }
    if (!m_outcome.failure.empty()) {
        Log::Error("Could not save the settings file " + Quoted(m_file) + ": " + m_outcome.failure +
                   ". The values stay in memory and the next flush tries again.");
    }
    // Only a failure of the newest write calls for another one. An older failure is logged, but a
    // later write carried the full contents in its place.
    if (m_outcome.newestFailed) {
        m_dirty = true;
        m_lastWriteFailed = true;
    }
}

void KeyValueStore::setStoreFile(std::unique_ptr<StoreFile> file) {
    m_writer.setFile(std::move(file));
    CollectWrites();
}

std::string KeyValueStore::Serialize(const Contents& contents) {
    std::string out;
    SerializeInto(contents, out);
    return out;
}

// ---- Writing the file's text
//
// The text is written directly, as the JSON library would print the same document with an indent
// of two spaces (members in key order, the library's number format, its escapes, and U+FFFD in
// place of bytes that are not UTF-8), so that saving builds no tree and, once the buffer is big
// enough, allocates nothing.

namespace {

void WriteIndent(std::string& out, int depth) {
    out.append(static_cast<std::size_t>(2 * depth), ' ');
}

// Where the UTF-8 sequence starting at `at` ends if it is well formed, or the first byte that
// breaks it (`at` itself for a byte that starts no sequence).
struct Utf8Scan {
    // For a valid sequence, the index after its last byte.
    std::size_t end;
    bool valid;
};

// Needs `at` to be inside the text. For E2 82 AC it returns the index three further on, as valid;
// for E2 82 41 it returns the index of 41, as invalid, because 41 is no continuation byte.
Utf8Scan ScanUtf8(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int continuations = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // C0 and C1 could only begin an overlong form, and F5 and above lie past U+10FFFF, so they
    // fall through to the last branch like a stray continuation byte.
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        // The narrower range applies to the second byte only. After E0 it shuts out overlong
        // forms, after ED the surrogates; below, F0 and F4 shut out overlong forms and values past
        // U+10FFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return {at, false};
    }
    std::size_t i = at + 1;
    for (int k = 0; k < continuations; ++k, ++i) {
        if (i >= text.size() || byte(i) < low || byte(i) > high) {
            return {i, false};
        }
        // Later continuation bytes have the full range again.
        low = 0x80;
        high = 0xBF;
    }
    return {i, true};
}

// The characters written with a two-character escape; other control characters are \u00xx.
constexpr std::pair<unsigned char, std::string_view> ShortEscapes[] = {
    {'"', "\\\""}, {'\\', "\\\\"}, {'\b', "\\b"}, {'\f', "\\f"},
    {'\n', "\\n"}, {'\r', "\\r"},  {'\t', "\\t"},
};

void WriteString(std::string& out, std::string_view text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const Utf8Scan scan = ScanUtf8(text, i);
            if (scan.valid) {
                out.append(text.substr(i, scan.end - i));
            } else {
                // A broken sequence is one U+FFFD; the byte that broke it is read again as the
                // start of the next (a byte that starts nothing is consumed).
                out.append("\xEF\xBF\xBD");
            }
            // Moves on by at least one byte, so the loop ends even for a byte at which the scan
            // could not advance.
            i = scan.end > i ? scan.end : i + 1;
            continue;
        }
        const auto* escape = std::find_if(std::begin(ShortEscapes), std::end(ShortEscapes),
                                          [c](const auto& e) { return e.first == c; });
        if (escape != std::end(ShortEscapes)) {
            out.append(escape->second);
        } else if (c < 0x20) {
            constexpr char Hex[] = "0123456789abcdef";
            out.append("\\u00");
            out += Hex[c >> 4];
            out += Hex[c & 0xF];
        } else {
            out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

void WriteFloat(std::string& out, float value) {
    if (std::isfinite(value)) {
        char digits[64];
        // The library's own routine keeps its number format: 1 is written as 1.0, where
        // `std::to_chars` would give 1. The float 0.1 widens to a double first and is written as
        // 0.10000000149011612.
        const char* end =
            nlohmann::detail::to_chars(digits, digits + sizeof digits, static_cast<double>(value));
        out.append(digits, static_cast<std::size_t>(end - digits));
        return;
    }
    // For a value that is not finite `EncodeFloat` returns a text, so taking a string reference is
    // valid here.
    const Json text = EncodeFloat(value);
    WriteString(out, text.get_ref<const std::string&>());
}

void WriteInt(std::string& out, std::int32_t value) {
    // The longest value, -2147483648, takes 11 characters.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, static_cast<std::size_t>(end - digits));
}

// One section of the values (ints, floats or texts), as the value of a top-level member.
template <class T>
void WriteSection(std::string& out, const KeyValueStore::Values& values) {
    // The opening brace waits for the first value of this kind, so that a section without one is
    // written as {} on one line.
    bool any = false;
    for (const auto& [key, value] : values) {
        // Each call goes through the whole map and picks the values of its own kind; their order
        // within the section is the map's key order.
        const T* held = std::get_if<T>(&value);
        if (held == nullptr) {
            continue;
        }
        out.append(any ? ",\n" : "{\n");
        any = true;
        WriteIndent(out, 2);
        WriteString(out, key);
        out.append(": ");
        if constexpr (std::is_same_v<T, std::int32_t>) {
            WriteInt(out, *held);
        } else if constexpr (std::is_same_v<T, float>) {
            WriteFloat(out, *held);
        } else if (*held) {
            WriteString(out, **held);
        } else {
            out.append("null");
        }
    }
    if (any) {
        out += '\n';
        WriteIndent(out, 1);
        out += '}';
    } else {
        out.append("{}");
    }
}

// A member this build does not know, printed by the library (files of a later version only),
// one level in.
void WriteUnknown(std::string& out, const Json& json) {
    const std::string printed = json.dump(2, ' ', false, Json::error_handler_t::replace);
    // The library prints from column 0, so each line after the first gets one more indent. Line
    // breaks inside texts are printed as escapes, so a real one here is always layout.
    for (const char c : printed) {
        out += c;
        if (c == '\n') {
            WriteIndent(out, 1);
        }
    }
}

}  // namespace

void KeyValueStore::SerializeInto(const Contents& contents, std::string& out) {
    out.clear();
    // Members in key order: the known sections among the unknown members, whose names never
    // equal a section's.
    bool first = true;
    // Writes what comes before a member's value. It is called only once a value is sure to follow,
    // so a skipped member leaves no stray comma.
    const auto member = [&](std::string_view name) {
        out.append(first ? "{\n" : ",\n");
        first = false;
        WriteIndent(out, 1);
        WriteString(out, name);
        out.append(": ");
    };
    // In alphabetical order, unlike the reading order in `Parse`, because the unknown members are
    // merged between them by name.
    constexpr std::string_view Sections[] = {FloatSection, IntSection, TextSection};
    // Shared by all calls of the lambda below, so each goes on where the last stopped. With
    // unknown members "audio", "graph" and "zoom" the file has audio, float, graph, int, text,
    // zoom.
    auto unknown = contents.unknownMembers.begin();
    const auto unknownsBefore = [&](std::string_view limit, bool all) {
        for (; unknown != contents.unknownMembers.end() && (all || unknown->first < limit);
             ++unknown) {
            // `Parse` stores no such names, but `Serialize` takes any contents, and a repeated
            // section name would put the same member in the file twice.
            if (unknown->first == IntSection || unknown->first == FloatSection ||
                unknown->first == TextSection) {
                continue;
            }
            // Parsed without exceptions: text that is not JSON comes back as a discarded value,
            // and its member is left out so that the document stays valid.
            const Json json = Json::parse(unknown->second, nullptr, false);
            if (json.is_discarded()) {
                continue;
            }
            member(unknown->first);
            WriteUnknown(out, json);
        }
    };
    for (const std::string_view section : Sections) {
        unknownsBefore(section, false);
        member(section);
        if (section == IntSection) {
            WriteSection<std::int32_t>(out, contents.values);
        } else if (section == FloatSection) {
            WriteSection<float>(out, contents.values);
        } else {
            WriteSection<std::optional<std::string>>(out, contents.values);
        }
    }
    // Writes what sorts after the last section; with `all` set the empty limit is not compared.
    unknownsBefore({}, true);
    // The brace closed here was opened for certain, since the three sections are written even when
    // they are empty.
    out.append("\n}\n");
}

// --- The running game's store

KeyValueStore& KeyValueStore::Current() {
    // Ends the process if no store is installed, so callers get a valid reference and need no
    // check.
    KeyValueStore* store = CurrentStore();
    if (store == nullptr) {
        Log::Error(
            "KeyValueStore::Current() was called with no store installed. The game's entry point "
            "(or the test's fixture) must create a KeyValueStore and install it with "
            "KeyValueStore::SetCurrent before anything reads or writes a stored value.");
        std::abort();
    }
    return *store;
}

// Only the pointer is kept and ownership stays with the caller. Null uninstalls the store, after
// which `Current` aborts.
void KeyValueStore::SetCurrent(KeyValueStore* store) {
    CurrentStore() = store;
}

}  // namespace engine
