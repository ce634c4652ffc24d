/*
 * Keeps GL copies of meshes, textures and render textures, and also draws streamed vertices and
 * paces software rasterisers. The three cache lookups share one pattern: find the entry by the
 * asset's address, return it if the stored handle and version still match, otherwise build it
 * again and record both. A render texture asked for as a texture goes through the target lookup
 * and yields its colour texture. Sweep() later frees entries whose asset has died. Building a copy
 * changes GL bindings, so callers must bind what they need after a lookup, with the context
 * current throughout.
 */
#include "platform/window/gl_resources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace platform::gl {
// The locations 0 to 3 must match the layout lines in the shaders. Vertex is twelve floats, so the
// stride is 48 bytes and the offsets are 0, 12, 24 and 32. Each pointer call records the buffer
// bound to GL_ARRAY_BUFFER at that moment, so both the vertex array and the buffer must be bound
// first.
void SetVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
}

namespace {

// GL ignores the name 0 in these deletes. Resetting the whole struct also clears the handle and
// version, so a lookup cannot mistake the emptied entry for a current copy.
void DestroyMesh(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
    mesh = GpuMesh{};
}

// Acts on whichever texture is bound to GL_TEXTURE_2D. Setting the minifying filter is required:
// GL's default one expects mipmaps, and with only level 0 uploaded the texture would be
// incomplete.
void ApplySampling(const TextureBase& texture) {
    const GLint filter = texture.Filter() == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.Wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// Rounds to one of two formats: 24 and 32 bits give 24, while 16 gives 16. Callers test for zero
// bits themselves, as this would still return a 16-bit format.
GLenum DepthFormat(int bits) { return bits >= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16; }

}  // namespace

unsigned NewClampedTexture(int internalFormat, int width, int height, unsigned format, unsigned type,
                           const void* pixels) {
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, type, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

bool RenderTarget::Create(int w, int h, int bits, int sampleCount) {
    // Frees the previous buffers so that remaking a target leaks nothing; the old picture is lost.
    // The version and asset fields are left for the caller to set.
    Destroy();
    width = std::max(w, 1);
    height = std::max(h, 1);
    depthBits = bits;
    samples = std::clamp(sampleCount, 1, 8);
    color = NewClampedTexture(GL_RGBA8, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    // With several samples the depth test happens in the multisampled framebuffer, so this one,
    // which only receives the resolved colour, needs no depth buffer.
    if (samples == 1 && depthBits > 0) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, DepthFormat(depthBits), width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete && samples > 1) {
        glGenFramebuffers(1, &msaaFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glGenRenderbuffers(1, &msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        // Colour and depth must have the same sample count and size as each other, or the
        // framebuffer is incomplete. The colour format also matches the texture's, as a
        // multisample resolve needs.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        if (depthBits > 0) {
            glGenRenderbuffers(1, &msaaDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, DepthFormat(depthBits), width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        }
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // Leaves the default framebuffer bound whether or not creation worked, so a caller in the
    // middle of a pass must bind its own target again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) Destroy();
    return complete;
}

void RenderTarget::Destroy() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteFramebuffers(1, &msaaFbo);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &msaaColor);
    glDeleteRenderbuffers(1, &msaaDepth);
    fbo = color = depth = msaaFbo = msaaColor = msaaDepth = 0;
}

// Only colour is copied, and the two rectangles must be equal in size because the source is
// multisampled. Afterwards the read and draw bindings stay on this target's two framebuffers.
void RenderTarget::Resolve() const {
    if (msaaFbo == 0) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

const GpuMesh* ResourceCache::MeshFor(const Mesh& mesh) {
    GpuMesh& gpu = meshes_[&mesh];
    // The address alone does not identify a mesh, since a new one may be allocated where a dead
    // one was. The handle catches that case and the version catches edits.
    if (gpu.vao != 0 && gpu.asset == mesh.Handle() && gpu.version == mesh.Version()) return &gpu;
    if (gpu.vao != 0) DestroyMesh(gpu);
    const auto& positions = mesh.Positions();
    const auto& normals = mesh.Normals();
    const auto& uvs = mesh.Uvs();
    // The old copy is already freed here, so a mesh that became empty keeps a blank entry and is
    // looked at afresh on the next call.
    if (positions.empty() || mesh.Indices().empty()) return nullptr;
    scratch_.resize(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        Vertex& v = scratch_[i];
        // Short attribute arrays are filled up: with four positions and two normals, vertices 2
        // and 3 get a normal pointing up. Missing texture coordinates become zero, and the colour
        // is white.
        const Vec3 n = i < normals.size() ? normals[i] : Vec3(0.0f, 1.0f, 0.0f);
        const Vec2 uv = i < uvs.size() ? uvs[i] : Vec2(0.0f);
        v = Vertex{{positions[i].x, positions[i].y, positions[i].z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {1, 1, 1, 1}};
    }
    glGenVertexArrays(1, &gpu.vao);
    glBindVertexArray(gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(Vertex)), scratch_.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &gpu.ibo);
    // The index buffer binding is stored in the vertex array, so it must be made while that array
    // is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    SetVertexLayout();
    glBindVertexArray(0);
    gpu.indexCount = static_cast<int>(mesh.Indices().size());
    gpu.version = mesh.Version();
    gpu.asset = mesh.Handle();
    // Its coarser versions go up with it, so a part drawn smaller later finds its version there
    // (and a frame allocates nothing for it).
    const GpuMesh* uploaded = &gpu;  // the map keeps its entries where they are
    // The recursion reuses scratch_, which is fine only because this mesh's vertices have already
    // been uploaded. It runs on an upload, not when the copy was current.
    for (int i = 0; i < mesh.CoarserCount(); ++i) MeshFor(mesh.Coarser(i));
    return uploaded;
}

unsigned ResourceCache::TextureFor(const TextureBase& base) {
    if (base.GetKind() == TextureBase::Kind::RenderTexture) {
        const RenderTarget* target = TargetFor(static_cast<const RenderTexture&>(base));
        return target != nullptr ? target->color : 0;
    }
    const auto& texture = static_cast<const Texture&>(base);
    GpuTexture& gpu = textures_[&texture];
    if (gpu.id != 0 && gpu.asset == texture.Handle() && gpu.version == texture.Version()) return gpu.id;
    // An edited texture keeps its GL name and just gets new contents, while a different asset at
    // the same address gets a new name.
    if (gpu.id == 0 || gpu.asset != texture.Handle()) {
        if (gpu.id != 0) glDeleteTextures(1, &gpu.id);
        glGenTextures(1, &gpu.id);
    }
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.Width(), texture.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture.Pixels().data());
    // A picture from a file reads its pixels back from the file's bytes if anything asks for them.
    texture.ReleasePixels();
    ApplySampling(texture);
    gpu.version = texture.Version();
    gpu.asset = texture.Handle();
    return gpu.id;
}

RenderTarget* ResourceCache::TargetFor(const RenderTexture& texture) {
    RenderTarget& target = targets_[&texture];
    if (target.fbo != 0 && target.asset == texture.Handle() && target.version == texture.Version()) return &target;
    if (!target.Create(texture.Width(), texture.Height(), texture.DepthBits(), texture.AntiAliasing())) {
        // Dropping the entry ends the life of the target reference, and makes the next call try
        // again from nothing.
        targets_.erase(&texture);
        return nullptr;
    }
    glBindTexture(GL_TEXTURE_2D, target.color);
    // Create() left linear filtering and clamping on the colour texture; this replaces them with
    // the asset's own settings.
    ApplySampling(texture);
    target.version = texture.Version();
    target.asset = texture.Handle();
    return &target;
}

void ResourceCache::Sweep() {
    // Liveness is judged by the stored handle. The map keys may point at destroyed assets and must
    // not be dereferenced here.
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (detail::SlotTable::IsAlive(it->second.asset)) {
            ++it;
            continue;
        }
        DestroyMesh(it->second);
        it = meshes_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (detail::SlotTable::IsAlive(it->second.asset)) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = textures_.erase(it);
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (detail::SlotTable::IsAlive(it->second.asset)) {
            ++it;
            continue;
        }
        it->second.Destroy();
        it = targets_.erase(it);
    }
}

void ResourceCache::Clear() {
    for (auto& [key, mesh] : meshes_) DestroyMesh(mesh);
    for (auto& [key, texture] : textures_) glDeleteTextures(1, &texture.id);
    for (auto& [key, target] : targets_) target.Destroy();
    meshes_.clear();
    textures_.clear();
    targets_.clear();
}

bool QueuePacer::Paces() {
    // The driver is asked once and the answer kept, even across Destroy(). The first call
    // therefore needs a current context.
    if (paces_ < 0) {
        const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const std::string_view name = renderer != nullptr ? renderer : "";
        paces_ = name.find("llvmpipe") != std::string_view::npos || name.find("softpipe") != std::string_view::npos ? 1 : 0;
    }
    return paces_ == 1;
}

void QueuePacer::Cut() {
    // Reset before the driver check, so that on a GPU the count does not keep growing and call
    // Cut() on every submission.
    pending_ = 0;
    if (!Paces()) return;
    // Waiting for the oldest chunk bounds what is queued; making the fence sends the current one off.
    void*& slot = fences_[next_];
    // The slots form a ring. With depth_ 2, the first two cuts find empty slots and do not wait;
    // the third returns to slot 0, waits for the first chunk and puts its own fence there.
    if (slot != nullptr) {
        const auto oldest = static_cast<GLsync>(slot);
        constexpr GLuint64 kLongestWaitNs = 1'000'000'000;  // a driver that never signals does not hang the game
        glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestWaitNs);
        glDeleteSync(oldest);
    }
    slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    next_ = (next_ + 1) % depth_;
}

void QueuePacer::Destroy() {
    for (void*& fence : fences_) {
        if (fence != nullptr) glDeleteSync(static_cast<GLsync>(fence));
        fence = nullptr;
    }
    next_ = 0;
}

void StreamBuffer::Draw(const Vertex* vertices, int count) {
    if (count <= 0) return;
    if (vao_ == 0) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        SetVertexLayout();
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = static_cast<std::size_t>(count) * sizeof(Vertex);
    if (bytes > capacity_) {
        // Grows at least twofold to make reallocations rare. Six vertices take 288 bytes; a later
        // draw of seven needs 336, so the capacity becomes 576. The buffer keeps its name, so the
        // vertex array's pointers stay valid.
        capacity_ = std::max(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices);
    glDrawArrays(GL_TRIANGLES, 0, count);
    glBindVertexArray(0);
}

void StreamBuffer::Destroy() {
    if (vao_ == 0) return;
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    vao_ = vbo_ = 0;
    // The capacity must return to zero with the buffer. Otherwise the next Draw() would make a new
    // buffer, skip allocating its storage and write into nothing.
    capacity_ = 0;
}

}  // namespace platform::gl
