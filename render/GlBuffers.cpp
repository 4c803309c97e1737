/*
 * Keeps one GL buffer object per array slot and uploads an array again only when its key changes.
 * The constructor finds the four entry points while the context is current; drawing code then gets
 * the thread's store through activeBufferStore, asks bufferFor for a buffer name and binds it. A
 * null store or a returned 0 sends the caller back to client memory.
 */
#include "render/GlBuffers.h"

#include "render/ProcessSwitch.h"

#include <cstdio>
#include <cstring>
#include <string_view>
#include <type_traits>

#include <GL/gl.h>
#include <GL/glext.h>

namespace polyfold {
namespace {

detail::ProcessSwitch& useSetting()
{
    static detail::ProcessSwitch use("POLYFOLD_GL_BUFFERS");
    return use;
}

thread_local GlBufferStore* current = nullptr;

bool versionAtLeast(int major, int minor)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int hasMajor = 0, hasMinor = 0;
    if (!text || std::sscanf(text, "%d.%d", &hasMajor, &hasMinor) != 2) return false;
    return hasMajor > major || (hasMajor == major && hasMinor >= minor);
}

bool hasExtension(std::string_view name)
{
    const auto* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (!text) return false;
    // Compares whole space-separated names, so a longer extension name that merely starts with the
    // wanted one does not match.
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (rest.substr(0, end) == name) return true;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return false;
}

} // namespace

void setBufferObjectUse(bool use) { useSetting().set(use); }

bool bufferObjectUse() { return useSetting().on(); }

GlBufferStore::GlBufferStore(GlFunctionLookup lookUp)
{
    static_assert(std::is_same_v<Gen, PFNGLGENBUFFERSPROC> && std::is_same_v<Delete, PFNGLDELETEBUFFERSPROC> &&
                      std::is_same_v<Bind, PFNGLBINDBUFFERPROC> && std::is_same_v<Data, PFNGLBUFFERDATAPROC>,
                  "the entry points are stored with their GL types");
    // Core names from 1.5 on; the extension's entry points have the same
    // signatures and enum values.
    const char* suffix = "";
    if (!versionAtLeast(1, 5)) {
        if (!hasExtension("GL_ARB_vertex_buffer_object")) return;
        suffix = "ARB";
    }
    auto find = [&](const char* name) {
        // The longest name, glDeleteBuffersARB, takes 19 bytes with its terminator.
        char full[32];
        std::snprintf(full, sizeof full, "%s%s", name, suffix);
        return lookUp(full);
    };
    auto gen = reinterpret_cast<Gen>(find("glGenBuffers"));
    auto del = reinterpret_cast<Delete>(find("glDeleteBuffers"));
    auto bind = reinterpret_cast<Bind>(find("glBindBuffer"));
    auto data = reinterpret_cast<Data>(find("glBufferData"));
    // All four or none: available() tests only bindBuffer_, so a partial set must not be stored.
    if (!gen || !del || !bind || !data) return;
    genBuffers_ = gen;
    deleteBuffers_ = del;
    bindBuffer_ = bind;
    bufferData_ = data;
}

GlBufferStore::~GlBufferStore()
{
    if (current == this) current = nullptr;
    for (const Entry& e : entries_)
        if (e.buffer) deleteBuffers_(1, &e.buffer);
}

unsigned GlBufferStore::bufferFor(const detail::ArrayKey& key, unsigned target, std::span<const std::byte> bytes)
{
    Entry& e = entries_[static_cast<std::size_t>(key.slot)];
    // On a hit the bytes are not looked at, so equal keys must mean equal contents.
    if (e.buffer && e.key == key) return e.buffer;
    if (!e.buffer) genBuffers_(1, &e.buffer);
    // Replacing the data frees what the slot held for its previous key.
    bindBuffer_(target, e.buffer);
    bufferData_(target, static_cast<std::ptrdiff_t>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    // While a buffer stays bound to the array target, the GL takes client pointers as offsets into
    // it.
    bindBuffer_(target, 0);
    if (glGetError() == GL_OUT_OF_MEMORY) {
        deleteBuffers_(1, &e.buffer);
        // Clearing the entry drops the deleted name and its old key, so the next call generates a
        // buffer and tries again.
        e = {};
        return 0;
    }
    e.key = key;
    return e.buffer;
}

void GlBufferStore::bind(unsigned target, unsigned buffer) const { bindBuffer_(target, buffer); }

void setCurrentBufferStore(GlBufferStore* store) { current = store; }

GlBufferStore* currentBufferStore() { return current; }

GlBufferStore* detail::activeBufferStore()
{
    // Checked on each call, so turning the switch off affects the next draw while the uploaded
    // buffers stay in their slots.
    return current && current->available() && bufferObjectUse() ? current : nullptr;
}

} // namespace polyfold
