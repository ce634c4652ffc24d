// glTF meshes through tinygltf (linked as Debian's shared library; no implementation macro here).
#include <tiny_gltf.h>

#include <cstring>

#include "platform/render/mesh.h"

namespace platform {
namespace {

/// Reads accessor as count x components floats; false when its layout is not plain floats.
bool ReadFloats(const tinygltf::Model& model, int accessorIndex, int components, std::vector<float>& out) {
    // A glTF reference that is absent arrives as -1, so this range test rejects it along with
    // indices past the end.
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) return false;
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(accessorIndex)];
    // Accessors that store integers, or that have no buffer view behind them, are refused.
    // LoadGltf then skips the primitive if these were positions, and falls back to defaults if
    // they were normals or UVs.
    if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || accessor.bufferView < 0 ||
        accessor.bufferView >= static_cast<int>(model.bufferViews.size())) {
        return false;
    }
    const int actual = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    if (actual != components) return false;
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return false;
    const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    const std::size_t elementBytes = sizeof(float) * static_cast<std::size_t>(components);
    // A byteStride of 0 means tightly packed elements. Interleaved data sets it: positions and
    // normals sharing one view have a stride of 24 while an element here is 12 bytes.
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : elementBytes;
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    // The last element needs only its own bytes, not a whole stride. Three positions at start 12
    // with stride 24 need 12 + 24 * 2 + 12 = 72 bytes.
    if (accessor.count > 0 && start + stride * (accessor.count - 1) + elementBytes > data.size()) return false;
    // This is the first write to out. After a false return it still holds the previous call's
    // data, so callers must test the result before using it.
    out.resize(accessor.count * static_cast<std::size_t>(components));
    for (std::size_t i = 0; i < accessor.count; ++i) {
        // Copying bytes avoids reading floats through a pointer that may not be aligned. glTF data
        // is little-endian and is taken as it is, so the host must be little-endian too.
        std::memcpy(&out[i * static_cast<std::size_t>(components)], &data[start + i * stride], elementBytes);
    }
    return true;
}

// Widens 8, 16 or 32-bit indices to 32 bits, with the same view and range checks as ReadFloats.
// The values stay relative to their own primitive; LoadGltf adds the offset into the merged mesh.
bool ReadIndices(const tinygltf::Model& model, int accessorIndex, std::vector<std::uint32_t>& out) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size())) return false;
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(accessorIndex)];
    if (accessor.type != TINYGLTF_TYPE_SCALAR || accessor.bufferView < 0 ||
        accessor.bufferView >= static_cast<int>(model.bufferViews.size())) {
        return false;
    }
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) return false;
    const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    std::size_t size = 0;
    // The component type decides how many bytes each index takes in the buffer. Signed and float
    // types are refused.
    switch (accessor.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: size = 1; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: size = 2; break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: size = 4; break;
        default: return false;
    }
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : size;
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    if (accessor.count > 0 && start + stride * (accessor.count - 1) + size > data.size()) return false;
    out.resize(accessor.count);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* p = &data[start + i * stride];
        std::uint32_t value = 0;
        if (size == 1) {
            value = p[0];
        } else if (size == 2) {
            std::uint16_t v16 = 0;
            std::memcpy(&v16, p, 2);
            value = v16;
        } else {
            std::memcpy(&value, p, 4);
        }
        out[i] = value;
    }
    return true;
}

}  // namespace

// Merges the triangle primitives of the file's first mesh into one Mesh. Nodes are not read, so
// their transforms are not applied. On failure it returns nullptr and writes the reason to error,
// which may be null.
std::unique_ptr<Mesh> Mesh::LoadGltf(const std::string& path, std::string* error) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err;
    std::string warn;
    // The length test comes first because size() - 4 would wrap around for a shorter path. The
    // match is case-sensitive; any other ending goes to the JSON loader.
    const bool binary = path.size() >= 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                           : loader.LoadASCIIFromFile(&model, &err, &warn, path);
    if (!ok) {
        if (error) *error = err.empty() ? "cannot read " + path : err;
        return nullptr;
    }
    if (model.meshes.empty()) {
        if (error) *error = path + " has no mesh";
        return nullptr;
    }
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<std::uint32_t> indices;
    // One flag covers the whole mesh: a single primitive without usable normals makes SetData
    // receive an empty normal list.
    bool allNormals = true;
    std::vector<float> floats;
    std::vector<std::uint32_t> local;
    for (const tinygltf::Primitive& primitive : model.meshes[0].primitives) {
        // Strips, fans, lines and points are passed over without an error; only a mesh left with
        // no triangles at all fails, after the loop.
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES) continue;
        const auto pos = primitive.attributes.find("POSITION");
        if (pos == primitive.attributes.end() || !ReadFloats(model, pos->second, 3, floats)) continue;
        // Taken before this primitive's positions are appended, because its indices count from 0.
        // After a first primitive of 24 vertices, index 5 of the second becomes 29.
        const auto base = static_cast<std::uint32_t>(positions.size());
        const std::size_t count = floats.size() / 3;
        // glTF is right-handed with +Z toward the viewer; mirroring Z makes it ours.
        for (std::size_t i = 0; i < count; ++i) positions.emplace_back(floats[i * 3], floats[i * 3 + 1], -floats[i * 3 + 2]);
        const auto nrm = primitive.attributes.find("NORMAL");
        // floats is reused here, which is why the positions had to be copied out and count saved
        // first. A normal list of a different length is treated as missing.
        if (nrm != primitive.attributes.end() && ReadFloats(model, nrm->second, 3, floats) && floats.size() / 3 == count) {
            for (std::size_t i = 0; i < count; ++i) normals.emplace_back(floats[i * 3], floats[i * 3 + 1], -floats[i * 3 + 2]);
        } else {
            allNormals = false;
            // Placeholders keep normals as long as positions, so a later primitive's normals still
            // line up with its vertices. They never reach the mesh, since allNormals is now false.
            normals.resize(positions.size(), Vec3(0.0f, 1.0f, 0.0f));
        }
        const auto uv = primitive.attributes.find("TEXCOORD_0");
        if (uv != primitive.attributes.end() && ReadFloats(model, uv->second, 2, floats) && floats.size() / 2 == count) {
            // glTF puts v = 0 at the top of the image; the flip puts it at the bottom, so 0.25
            // becomes 0.75.
            for (std::size_t i = 0; i < count; ++i) uvs.emplace_back(floats[i * 2], 1.0f - floats[i * 2 + 1]);
        } else {
            uvs.resize(positions.size(), Vec2(0.0f));
        }
        if (primitive.indices >= 0) {
            // The vertices already appended stay in the arrays without triangles. The next base
            // counts them, so later primitives still index correctly.
            if (!ReadIndices(model, primitive.indices, local)) continue;
        } else {
            // Without indices, each run of three vertices is a triangle, so the list is simply 0,
            // 1, 2 and so on.
            local.resize(count);
            for (std::size_t i = 0; i < count; ++i) local[i] = static_cast<std::uint32_t>(i);
        }
        // Mirroring one axis flips the winding; swapping two indices per triangle restores it.
        for (std::size_t i = 0; i + 2 < local.size(); i += 3) {
            // With base 24, the local triangle 0, 1, 2 is stored as 24, 26, 25. One or two indices
            // left over at the end are dropped by the loop's bound.
            indices.insert(indices.end(), {base + local[i], base + local[i + 2], base + local[i + 1]});
        }
    }
    if (indices.empty()) {
        if (error) *error = path + " has no triangles";
        return nullptr;
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->SetData(std::move(positions), allNormals ? std::move(normals) : std::vector<Vec3>{}, std::move(uvs),
                  std::move(indices));
    mesh->SetName(path);
    return mesh;
}

std::unique_ptr<Mesh> Mesh::LoadAsset(const AssetFile& file, ReadContext& context) {
    std::string error;
    auto mesh = LoadGltf(file.fullPath, &error);
    if (!mesh) {
        context.Issue("cannot read mesh: " + error, "no mesh");
        return nullptr;
    }
    // Replaces the full path that LoadGltf set as the name with the asset's own path.
    mesh->SetName(file.path);
    return mesh;
}

}  // namespace platform
