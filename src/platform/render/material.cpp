/*
 * Stores the named values a shader reads and builds materials from JSON files. Every property
 * lives in one flat list searched by name, where a slot has a single kind at a time and the typed
 * getters check it. Material and MaterialPropertyBlock both forward to this list. Loading parses
 * the text, reads it into a plain MaterialFile record, then replays that record through the
 * material's setters, so later entries win over earlier ones.
 */
#include "platform/render/material.h"

#include <array>

#include "platform/data/registry.h"
#include "platform/data/value_math.h"

namespace platform {

template <>
struct EnumNames<BlendMode> {
    // The numbers must match the declaration order of BlendMode.
    static constexpr std::array<std::pair<std::string_view, int>, 3> values{
        {{"Opaque", 0}, {"Transparent", 1}, {"Additive", 2}}};
};

namespace {

/// A material file as written under assets/materials/.
struct MaterialFloat {
    static void Describe(Schema<MaterialFloat>& s) {
        s.Field("name", &MaterialFloat::name, "shader property name");
        s.Field("value", &MaterialFloat::value, "its value");
    }
    std::string name;
    float value = 0.0f;
};
struct MaterialColor {
    static void Describe(Schema<MaterialColor>& s) {
        s.Field("name", &MaterialColor::name, "shader property name");
        s.Field("value", &MaterialColor::value, "its colour");
    }
    std::string name;
    Color value = Color(1.0f);
};
struct MaterialTexture {
    static void Describe(Schema<MaterialTexture>& s) {
        s.Field("name", &MaterialTexture::name, "shader property name");
        s.Field("texture", &MaterialTexture::texture, "the picture");
        s.Field("offset", &MaterialTexture::offset, "texture offset, in texture widths");
        s.Field("scale", &MaterialTexture::scale, "texture tiling");
    }
    std::string name;
    Asset<Texture> texture;
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
};
// Holds the file's contents between reading and building. Its shader, blend and queue defaults
// equal those of a default Material, so keep the two in step.
struct MaterialFile {
    static void Describe(Schema<MaterialFile>& s) {
        s.Field("shader", &MaterialFile::shader, "Standard, Unlit, Sprite, Particle, Sky, Mirror or UI");
        s.Field("blend", &MaterialFile::blend, "Opaque, Transparent or Additive");
        s.Field("renderQueue", &MaterialFile::renderQueue, "draw order among transparent materials");
        s.Field("color", &MaterialFile::color, "the main colour, _Color");
        s.Field("mainTexture", &MaterialFile::mainTexture, "the main texture, _MainTex");
        s.Field("floats", &MaterialFile::floats, "float properties (_ScrollXSpeed ...)");
        s.Field("colors", &MaterialFile::colors, "further colour properties");
        s.Field("textures", &MaterialFile::textures, "further texture properties");
    }
    std::string shader = "Standard";
    BlendMode blend = BlendMode::Opaque;
    int renderQueue = 2000;
    Color color = Color(1.0f);
    Asset<Texture> mainTexture;
    std::vector<MaterialFloat> floats;
    std::vector<MaterialColor> colors;
    std::vector<MaterialTexture> textures;
};

}  // namespace

// Finds the slot by name or appends one, which keeps names unique in the list. An existing slot
// changes kind but keeps its other fields: after SetFloat on "_Color", GetColor gives its
// fallback, and an offset set earlier survives. The returned reference is good only until another
// slot is added, since the vector may then move its elements.
MaterialProperties::Property& MaterialProperties::Slot(std::string_view name, Kind kind) {
    for (Property& p : properties_) {
        if (p.name == name) {
            p.kind = kind;
            return p;
        }
    }
    Property& added = properties_.emplace_back();
    added.name = std::string(name);
    added.kind = kind;
    return added;
}

// The pointer refers into the vector, so adding a property or calling Clear can leave it dangling.
// Use it at once and do not keep it.
const MaterialProperties::Property* MaterialProperties::Find(std::string_view name) const {
    for (const Property& p : properties_) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

void MaterialProperties::SetColor(std::string_view name, Color color) { Slot(name, Kind::Color).value = color.ToVec4(); }

Color MaterialProperties::GetColor(std::string_view name, Color fallback) const {
    const Property* p = Find(name);
    // A slot of another kind counts as unset, so a float is not read as a colour with only red
    // filled.
    return p != nullptr && p->kind == Kind::Color ? Color(p->value) : fallback;
}

// The float sits in x and the rest is zeroed, so nothing of an earlier colour stays behind in the
// slot.
void MaterialProperties::SetFloat(std::string_view name, float value) { Slot(name, Kind::Float).value = Vec4(value, 0, 0, 0); }

float MaterialProperties::GetFloat(std::string_view name, float fallback) const {
    const Property* p = Find(name);
    return p != nullptr && p->kind == Kind::Float ? p->value.x : fallback;
}

void MaterialProperties::SetTexture(std::string_view name, Asset<Texture> texture) {
    Property& p = Slot(name, Kind::Texture);
    p.texture = std::move(texture);
    // Dropping the other handle keeps at most one of the two set. Without this, the overload for
    // render textures would have no effect after a plain texture, because GetTexture looks at the
    // plain one first.
    p.renderTexture = {};
}

void MaterialProperties::SetTexture(std::string_view name, Asset<RenderTexture> texture) {
    Property& p = Slot(name, Kind::Texture);
    p.renderTexture = std::move(texture);
    p.texture = {};
}

TextureBase* MaterialProperties::GetTexture(std::string_view name) const {
    const Property* p = Find(name);
    if (p == nullptr || p->kind != Kind::Texture) return nullptr;
    if (p->texture) return p->texture.Get();
    return p->renderTexture.Get();
}

void MaterialProperties::SetTextureOffset(std::string_view name, Vec2 offset) {
    // The search is done here and not by Slot, because Slot would turn an existing colour or float
    // of this name into a texture. Slot is called only when the name is new.
    Property* p = nullptr;
    for (Property& q : properties_) {
        if (q.name == name) p = &q;
    }
    // An offset may come before its texture; it keeps the slot a texture slot either way.
    if (p == nullptr) p = &Slot(name, Kind::Texture);
    p->offset = offset;
}

Vec2 MaterialProperties::GetTextureOffset(std::string_view name) const {
    const Property* p = Find(name);
    // The kind is not checked. An unknown name gives no shift, just as an unknown name gives a
    // scale of 1 in GetTextureScale, so callers can apply both without testing first.
    return p != nullptr ? p->offset : Vec2(0.0f);
}

void MaterialProperties::SetTextureScale(std::string_view name, Vec2 scale) {
    Property* p = nullptr;
    for (Property& q : properties_) {
        if (q.name == name) p = &q;
    }
    if (p == nullptr) p = &Slot(name, Kind::Texture);
    p->scale = scale;
}

Vec2 MaterialProperties::GetTextureScale(std::string_view name) const {
    const Property* p = Find(name);
    return p != nullptr ? p->scale : Vec2(1.0f);
}

bool Material::HasProperty(std::string_view name) const {
    // A value set on the material counts whatever its shader is. The names below are the ones that
    // count without being set, so a shader that reads a new property needs an entry here.
    if (properties_.Find(name) != nullptr) return true;
    if (name == "_Color" || name == "_MainTex") return true;
    if (name == "_ReflectionTex") return shader_ == "Mirror";
    if (name == "_ScrollXSpeed" || name == "_ScrollYSpeed") return shader_ == "Unlit" || shader_ == "Standard";
    return false;
}

Asset<Material> Material::Create(std::string shader, std::string name) {
    auto material = std::make_shared<Material>(std::move(shader));
    material->SetName(std::move(name));
    return Asset<Material>({}, std::move(material));
}

Asset<Material> Material::Clone() const {
    auto copy = std::make_shared<Material>(shader_);
    copy->blend_ = blend_;
    copy->renderQueue_ = renderQueue_;
    // This copies the whole property list, so setting a property on the clone leaves the original
    // as it was.
    copy->properties_ = properties_;
    copy->SetName(Name() + " (Instance)");
    return Asset<Material>({}, std::move(copy));
}

std::unique_ptr<Material> Material::LoadAsset(const AssetFile& file, ReadContext& context) {
    const JsonDocument doc = JsonDocument::Parse(file.bytes);
    // Text that does not parse is reported through the context and ends the load with nullptr,
    // before any material exists.
    if (!doc.Ok()) {
        context.Issue("not valid JSON: " + doc.Error(), "no material");
        return nullptr;
    }
    context.ReportDuplicateKeys(doc);
    MaterialFile data;
    ReadRecord(doc.Root(), data, context);
    auto material = std::make_unique<Material>(data.shader);
    material->SetName(file.path);
    material->blend_ = data.blend;
    material->renderQueue_ = data.renderQueue;
    // This runs for every file, so a loaded material has a "_Color" slot from the start. An entry
    // named "_Color" in the colors list then replaces it.
    material->SetMainColor(data.color);
    if (data.mainTexture) material->SetTexture("_MainTex", data.mainTexture);
    // The order floats, colors, textures matters when lists share a name: the color entry takes
    // over the float's slot, and a texture entry takes over either one if it names a texture.
    for (const MaterialFloat& f : data.floats) material->SetFloat(f.name, f.value);
    for (const MaterialColor& c : data.colors) material->SetColor(c.name, c.value);
    for (const MaterialTexture& t : data.textures) {
        // An entry without a texture still sets offset and scale. With mainTexture given, an entry
        // named "_MainTex" that holds only a scale of (4, 4) tiles the main texture four times
        // each way and leaves the picture in place.
        if (t.texture) material->SetTexture(t.name, t.texture);
        material->SetTextureOffset(t.name, t.offset);
        material->SetTextureScale(t.name, t.scale);
    }
    return material;
}

}  // namespace platform
