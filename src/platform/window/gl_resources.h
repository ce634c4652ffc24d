#pragma once
// GPU copies of render assets (meshes, textures, render textures) kept in step with their versions.
#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/scene/ref.h"

namespace platform {
class Mesh;
class Texture;
class TextureBase;
class RenderTexture;
}  // namespace platform

namespace platform::gl {

/// The vertex every program reads: position, normal, texture coordinate, colour.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

/// Points the bound vertex array's attributes at the bound buffer of Vertex.
void SetVertexLayout();

/// A new 2D texture, left bound, of the given format and pixels (null: contents undefined),
/// filtered linearly and clamped at its edges.
unsigned NewClampedTexture(int internalFormat, int width, int height, unsigned format, unsigned type,
                           const void* pixels);

/// An indexed mesh on the GPU.
struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    std::uint64_t version = 0;
    SlotHandle asset;
};

/// A framebuffer with a colour texture and an optional depth buffer. With several samples the
/// drawing goes into a multisampled framebuffer that Resolve() copies into the colour texture.
struct RenderTarget {
    unsigned fbo = 0, color = 0, depth = 0;
    unsigned msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    int width = 0, height = 0, depthBits = 0, samples = 1;
    std::uint64_t version = 0;
    SlotHandle asset;

    /// Makes the buffers; false when the driver refuses the combination (nothing is kept then).
    bool Create(int width, int height, int depthBits, int samples);
    void Destroy();
    /// The framebuffer draws go to.
    unsigned DrawFbo() const { return msaaFbo != 0 ? msaaFbo : fbo; }
    /// Copies the multisampled picture into the colour texture (nothing without multisampling).
    void Resolve() const;
};

/// The GPU copies of every asset drawn so far. An entry follows its asset's Version() and is
/// freed once the asset itself is gone.
class ResourceCache {
public:
    ~ResourceCache() { Clear(); }
    /// The mesh on the GPU, uploaded or refreshed as needed; nullptr for an empty mesh.
    const GpuMesh* MeshFor(const Mesh& mesh);
    /// The GL texture showing texture (a plain texture or a render texture's colour); 0 when none.
    unsigned TextureFor(const TextureBase& texture);
    /// The render target of a render texture, made or remade to its current settings.
    RenderTarget* TargetFor(const RenderTexture& texture);
    /// Frees the copies whose asset no longer exists.
    void Sweep();
    /// Frees everything (needs the context current).
    void Clear();

private:
    struct GpuTexture {
        unsigned id = 0;
        std::uint64_t version = 0;
        SlotHandle asset;
    };
    std::unordered_map<const void*, GpuMesh> meshes_;
    std::unordered_map<const void*, GpuTexture> textures_;
    std::unordered_map<const void*, RenderTarget> targets_;
    std::vector<Vertex> scratch_;
};

/// Bounds the triangles queued in a software rasteriser (llvmpipe, softpipe). Every
/// trianglesPerChunk submitted triangles it sends the chunk off to be drawn, first waiting until no
/// more than chunksQueued - 1 earlier chunks are still being drawn. Such a driver stores each queued
/// triangle, with every screen tile it touches, until it is drawn: unpaced, a frame of many
/// triangles holds most of them at once. A GPU driver is left to queue as it likes.
class QueuePacer {
public:
    QueuePacer(int trianglesPerChunk, int chunksQueued) : chunk_(trianglesPerChunk), depth_(std::clamp(chunksQueued, 1, 4)) {}
    ~QueuePacer() { Destroy(); }
    QueuePacer(const QueuePacer&) = delete;
    QueuePacer& operator=(const QueuePacer&) = delete;
    /// Counts triangles about to be submitted; may wait for an earlier chunk and send this one off.
    void Submitted(int triangles) {
        pending_ += triangles;
        if (pending_ >= chunk_) Cut();
    }
    /// True when the current context draws in software, so chunks are paced.
    bool Paces();
    /// Drops the fences it holds (needs the context current).
    void Destroy();

private:
    void Cut();

    int chunk_;
    int depth_;
    int pending_ = 0;
    int next_ = 0;
    int paces_ = -1;  // unknown until the first chunk, then 0 or 1
    void* fences_[4] = {};  // the ends of the chunks still queued, oldest at next_ (GLsync)
};

/// A vertex buffer refilled every draw (sprites, particles, UI quads).
class StreamBuffer {
public:
    ~StreamBuffer() { Destroy(); }
    /// Uploads the vertices and draws them as triangles.
    void Draw(const Vertex* vertices, int count);
    void Destroy();

private:
    unsigned vao_ = 0, vbo_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace platform::gl
