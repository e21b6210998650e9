#include "engine/store/KeyValueStore.h"

#include <fcntl.h>
#include <unistd.h>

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

#include "engine/core/Log.h"

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr const char* IntSection = "int";
constexpr const char* FloatSection = "float";
constexpr const char* TextSection = "text";

KeyValueStore*& CurrentStore() {
    static KeyValueStore* store = nullptr;
    return store;
}

// Built by appending: `"'" + path.string()` would prepend into the temporary string, whose
// inlined overlap branch GCC 12 flags with a false -Wrestrict in optimised builds.
std::string Quoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

std::string Reason(int error) {
    return std::error_code(error, std::generic_category()).message();
}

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
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const auto end = std::to_chars(digits, digits + sizeof digits, bits, 16).ptr;
    const std::string hex(digits, end);
    return std::string(NanPrefix) + std::string(8 - hex.size(), '0') + hex + std::string(NanSuffix);
}

std::optional<float> DecodeFloat(const Json& json) {
    if (json.is_number()) {
        const double value = json.get<double>();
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
    if (!text.starts_with(NanPrefix) || !text.ends_with(NanSuffix) ||
        text.size() != NanPrefix.size() + 8 + NanSuffix.size()) {
        return std::nullopt;
    }
    const std::string_view hex = text.substr(NanPrefix.size(), 8);
    std::uint32_t bits = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
    if (error != std::errc() || end != hex.data() + hex.size()) {
        return std::nullopt;
    }
    const auto value = std::bit_cast<float>(bits);
    if (!std::isnan(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> DecodeInt(const Json& json) {
    if (!json.is_number_integer()) {
        return std::nullopt;
    }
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
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* fa = std::get_if<float>(&a)) {
        return std::bit_cast<std::uint32_t>(*fa) ==
               std::bit_cast<std::uint32_t>(std::get<float>(b));
    }
    return a == b;
}

}  // namespace

// --- Lifetime

KeyValueStore::KeyValueStore(std::filesystem::path directory)
    : m_directory(directory.empty() ? std::filesystem::path(".") : std::move(directory)),
      m_file(m_directory / "prefs.json"),
      m_temporaryFile(m_directory / "prefs.json.tmp") {
    Load();
}

KeyValueStore::~KeyValueStore() {
    if (CurrentStore() == this) {
        CurrentStore() = nullptr;
    }
}

// --- Values

void KeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto found = m_values.find(key);
    if (found == m_values.end()) {
        return defaultValue;
    }
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value ? *value : defaultValue;
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    const auto found = m_values.find(key);
    if (found == m_values.end()) {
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
    const auto found = m_values.find(key);
    if (found == m_values.end()) {
        return defaultValue;
    }
    const auto* value = std::get_if<std::optional<std::string>>(&found->second);
    return value ? *value : defaultValue;
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return m_values.contains(key);
}

void KeyValueStore::DeleteKey(std::string_view key) {
    const auto found = m_values.find(key);
    if (found != m_values.end()) {
        m_values.erase(found);
        m_dirty = true;
    }
}

void KeyValueStore::DeleteAll() {
    if (!m_values.empty()) {
        m_values.clear();
        m_dirty = true;
    }
}

void KeyValueStore::Put(std::string_view key, Value value) {
    const auto found = m_values.find(key);
    if (found == m_values.end()) {
        m_values.emplace(std::string(key), std::move(value));
        m_dirty = true;
    } else if (!SameValue(found->second, value)) {
        found->second = std::move(value);
        m_dirty = true;
    }
}

// --- Loading

void KeyValueStore::Load() {
    // A temporary file is only ever a flush that did not finish; the live file is prefs.json.
    std::error_code ignored;
    std::filesystem::remove(m_temporaryFile, ignored);

    std::error_code error;
    const auto status = std::filesystem::status(m_file, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        return;
    }
    std::string contents;
    {
        std::ifstream stream(m_file, std::ios::binary);
        std::ostringstream buffer;
        if (stream) {
            buffer << stream.rdbuf();
        }
        if (!stream || status.type() != std::filesystem::file_type::regular) {
            MoveUnreadableFileAside("it is not a readable file");
            return;
        }
        contents = std::move(buffer).str();
    }

    Json root;
    try {
        root = Json::parse(contents);
    } catch (const Json::parse_error& parseError) {
        MoveUnreadableFileAside(parseError.what());
        return;
    }
    if (!root.is_object()) {
        MoveUnreadableFileAside("it is not a JSON object");
        return;
    }

    decltype(m_values) values;
    for (const auto& [section, members] : root.items()) {
        if (section != IntSection && section != FloatSection && section != TextSection) {
            MoveUnreadableFileAside("it has an unknown member \"" + section + "\"");
            return;
        }
        if (!members.is_object()) {
            MoveUnreadableFileAside("its member \"" + section + "\" is not an object");
            return;
        }
        for (const auto& [key, json] : members.items()) {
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
            if (!value) {
                MoveUnreadableFileAside("the value of \"" + key + "\" is not a valid " + section);
                return;
            }
            if (!values.emplace(key, std::move(*value)).second) {
                MoveUnreadableFileAside("the key \"" + key + "\" is stored as two kinds");
                return;
            }
        }
    }
    m_values = std::move(values);
}

bool KeyValueStore::MoveUnreadableFileAside(std::string_view reason) {
    m_unreadableFileInPlace = true;
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = m_file;
        aside += ".corrupt-" + std::to_string(n);
        std::error_code error;
        const auto status = std::filesystem::symlink_status(aside, error);
        if (status.type() == std::filesystem::file_type::not_found) {
            break;
        }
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

bool KeyValueStore::Flush() {
    if (m_unreadableFileInPlace && !MoveUnreadableFileAside("it was unreadable at start")) {
        return false;
    }
    if (!m_dirty) {
        return true;
    }
    if (!WriteFile(Serialize())) {
        return false;
    }
    m_dirty = false;
    return true;
}

std::string KeyValueStore::Serialize() const {
    Json ints = Json::object();
    Json floats = Json::object();
    Json texts = Json::object();
    for (const auto& [key, value] : m_values) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            ints[key] = *i;
        } else if (const auto* f = std::get_if<float>(&value)) {
            floats[key] = EncodeFloat(*f);
        } else {
            const auto& text = std::get<std::optional<std::string>>(value);
            texts[key] = text ? Json(*text) : Json(nullptr);
        }
    }
    Json root = Json::object();
    root[IntSection] = std::move(ints);
    root[FloatSection] = std::move(floats);
    root[TextSection] = std::move(texts);
    // Texts are UTF-8; bytes that are not are written as U+FFFD rather than failing the flush.
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool KeyValueStore::WriteFile(const std::string& contents) {
    const auto fail = [this](std::string_view step, const std::string& reason) {
        Log::Error("Could not save the settings file " + Quoted(m_file) + ": " + reason +
                   " (while " + std::string(step) +
                   "). The values stay in memory and the next flush tries again.");
        return false;
    };

    std::error_code directoryError;
    std::filesystem::create_directories(m_directory, directoryError);
    if (directoryError) {
        return fail("creating the directory " + Quoted(m_directory), directoryError.message());
    }

    const int file =
        ::open(m_temporaryFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0) {
        return fail("creating " + Quoted(m_temporaryFile), Reason(errno));
    }
    const auto abandon = [&](std::string_view step, int error) {
        ::close(file);
        ::unlink(m_temporaryFile.c_str());
        return fail(step, Reason(error));
    };
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(file, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return abandon("writing " + Quoted(m_temporaryFile), errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(file) != 0) {
        return abandon("syncing " + Quoted(m_temporaryFile), errno);
    }
    if (::close(file) != 0) {
        const int error = errno;
        ::unlink(m_temporaryFile.c_str());
        return fail("closing " + Quoted(m_temporaryFile), Reason(error));
    }
    if (std::rename(m_temporaryFile.c_str(), m_file.c_str()) != 0) {
        const int error = errno;
        ::unlink(m_temporaryFile.c_str());
        return fail("replacing it with " + Quoted(m_temporaryFile), Reason(error));
    }

    // The rename is durable only once the directory entry itself reaches the disk.
    const int directory = ::open(m_directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory < 0) {
        return fail("opening the directory to sync it", Reason(errno));
    }
    if (::fsync(directory) != 0) {
        const int error = errno;
        ::close(directory);
        return fail("syncing the directory", Reason(error));
    }
    ::close(directory);
    return true;
}

// --- The running game's store

KeyValueStore& KeyValueStore::Current() {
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

void KeyValueStore::SetCurrent(KeyValueStore* store) {
    CurrentStore() = store;
}

}  // namespace engine
