/*
 * Turns shader sources into a linked GL program, from the driver's saved binary when a usable one
 * is on disk and by compiling otherwise. Link hashes the driver's strings and the sources into a
 * key, which names the file and is also stored inside it. Load gives 0 for a file that does not
 * match, which sends Link on to CompileAndLink and then to Keep, whose failures cost only the
 * saved copy. The folder and the last outcome are shared by the whole process, and calls that
 * compute a key or touch a program need a current context.
 */
#include "platform/render/gl/ProgramCache.h"

#include <epoxy/gl.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

#include "platform/core/FileIO.h"
#include "platform/core/Log.h"

namespace zorvik::gl {

namespace {

// A static inside a function is built on first use, so SetFolder works even when called while
// other files' statics are still being set up.
std::string& Folder() {
    static std::string folder;
    return folder;
}

ProgramCache::Outcome last = ProgramCache::Outcome::Compiled;

// FNV-1a, 64 bits: a key and a checksum, not a defence against anyone.
struct Hash {
    std::uint64_t value = 14695981039346656037ull;
    void Add(std::string_view bytes) {
        for (unsigned char c : bytes) {
            value ^= c;
            value *= 1099511628211ull;
        }
        // The cast picks the one-byte overload. XOR with zero changes nothing, but the
        // multiplication still moves the hash, and that marks the boundary.
        Add(static_cast<unsigned char>(0));  // so "ab"+"c" differs from "a"+"bc"
    }
    void Add(unsigned char c) {
        value ^= c;
        value *= 1099511628211ull;
    }
};

// A null from the driver becomes an empty view, since a string_view must not be built from a null
// pointer.
std::string_view GlString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? std::string_view(reinterpret_cast<const char*>(s)) : std::string_view();
}

// The two labels keep the part lists apart: a part moved from the end of the vertex list to the
// start of the fragment list gives another key. Splitting the same text into different parts does
// too, which costs a miss.
std::uint64_t KeyOf(const ProgramSource& source) {
    Hash h;
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) h.Add(GlString(name));
    h.Add("vertex");
    for (const char* part : source.vertex) h.Add(part);
    h.Add("fragment");
    for (const char* part : source.fragment) h.Add(part);
    for (const auto& [index, name] : source.attributes) {
        h.Add(static_cast<unsigned char>(index));
        h.Add(name);
    }
    return h.value;
}

// The driver keeps linked programs as binaries it can take back (GL 4.1, GL ES 3.0, or
// the extension), and offers at least one format for them.
bool DriverKeepsBinaries() {
    // epoxy gives the version as ten times the major plus the minor, so 41 is GL 4.1 and 30 is ES
    // 3.0.
    bool api = epoxy_is_desktop_gl() ? epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")
                                     : epoxy_gl_version() >= 30;
    if (!api) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

// The file: a small header, then the driver's bytes.
constexpr char kMagic[4] = {'Z', 'V', 'P', 'B'};
// Raise this when Header or the bytes after it change meaning, so that Load refuses files written
// the old way.
constexpr std::uint32_t kLayout = 1;
// Copied to and from the file as raw memory, so the order and types of the fields are the file
// format: 4+4+8+4+4+8, 32 bytes without padding.
struct Header {
    char magic[4];
    std::uint32_t layout;
    std::uint64_t key;
    std::uint32_t format;
    std::uint32_t length;
    std::uint64_t checksum;
};

std::uint64_t Checksum(std::string_view bytes) {
    Hash h;
    h.Add(bytes);
    return h.value;
}

void DropErrors() {
    while (glGetError() != GL_NO_ERROR) {
    }
}

// The cached program of `key` in `path`, or 0 when there is none the driver takes.
GLuint Load(const std::string& path, std::uint64_t key) {
    std::optional<std::string> file = ReadWholeFile(path);
    if (!file || file->size() < sizeof(Header)) return 0;
    Header h;
    // Copied out rather than read in place, because the string's bytes need not be aligned for a
    // Header.
    std::memcpy(&h, file->data(), sizeof h);
    std::string_view bytes(file->data() + sizeof h, file->size() - sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.layout != kLayout || h.key != key ||
        h.length != bytes.size() || h.checksum != Checksum(bytes))
        return 0;
    // An error left by earlier calls would otherwise be read below as the driver refusing this
    // binary.
    DropErrors();
    GLuint p = glCreateProgram();
    glProgramBinary(p, h.format, bytes.data(), static_cast<GLsizei>(bytes.size()));
    GLint ok = 0;
    // A format the driver does not know raises an error, and a binary it rejects clears the link
    // status; either way `ok` stays 0 and the caller compiles.
    if (glGetError() == GL_NO_ERROR) glGetProgramiv(p, GL_LINK_STATUS, &ok);
    DropErrors();
    if (!ok) {
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void Keep(const std::string& path, std::uint64_t key, GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) return;
    // The driver writes straight behind the space for the header, which is filled in last because
    // it needs the format and the size really written. A promised 1000 bytes make a 1032-byte
    // string, cut to 932 if 900 arrive.
    std::string file(sizeof(Header) + static_cast<std::size_t>(length), '\0');
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, file.data() + sizeof(Header));
    if (written <= 0 || glGetError() != GL_NO_ERROR) return;
    file.resize(sizeof(Header) + static_cast<std::size_t>(written));
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.layout = kLayout;
    h.key = key;
    h.format = format;
    h.length = static_cast<std::uint32_t>(written);
    h.checksum = Checksum(std::string_view(file).substr(sizeof(Header)));
    std::memcpy(file.data(), &h, sizeof h);
    // A folder that already exists leaves `ec` clear, so only a real failure skips the write.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string why;
    // Nothing is flushed: Load checks the key, the length and the checksum, so a file a
    // crash tore is only a miss, and a first start waits for no disk.
    if (ec || !WriteFileAtomically(path, file, why, Durability::Cache))
        Debug::LogWarning("The shader cache is not kept: " + (ec ? ec.message() : why));
}

GLuint Compile(GLenum kind, const std::vector<const char*>& parts, std::string* error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, static_cast<GLsizei>(parts.size()), parts.data(), nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint CompileAndLink(const ProgramSource& source, bool retrievable, std::string* error) {
    GLuint v = Compile(GL_VERTEX_SHADER, source.vertex, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, source.fragment, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    // Attribute locations and the retrievable hint take effect at the next link, so both have to
    // be set before glLinkProgram.
    for (const auto& [index, name] : source.attributes) glBindAttribLocation(p, index, name);
    if (retrievable) glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here and goes when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("shader link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

void ProgramCache::SetFolder(std::string folder) { Folder() = std::move(folder); }
const std::string& ProgramCache::folder() { return Folder(); }
ProgramCache::Outcome ProgramCache::lastOutcome() { return last; }

std::string ProgramCache::FileFor(const ProgramSource& source) {
    if (Folder().empty()) return {};
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.bin", static_cast<unsigned long long>(KeyOf(source)));
    return (std::filesystem::path(Folder()) / name).string();
}

unsigned ProgramCache::Link(const ProgramSource& source, std::string* error) {
    last = Outcome::Compiled;
    // The folder is tested first, so without one the driver is not asked and no key is computed.
    const bool cached = !Folder().empty() && DriverKeepsBinaries();
    if (!cached) return CompileAndLink(source, false, error);
    const std::uint64_t key = KeyOf(source);
    const std::string path = FileFor(source);
    if (GLuint p = Load(path, key)) {
        last = Outcome::Loaded;
        return p;
    }
    GLuint p = CompileAndLink(source, true, error);
    if (p) Keep(path, key, p);
    return p;
}

}  // namespace zorvik::gl
