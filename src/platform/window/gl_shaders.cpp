#include "platform/window/gl_shaders.h"

#include <epoxy/gl.h>

#include <string>

namespace platform::gl {
namespace {

// Meshes, sprites, particles and UI quads share one vertex layout: position, normal, uv, colour.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;
uniform vec4 uUvTransform;  // scale xy, offset zw
uniform float uShadowNormalOffset;  // world units along the normal, against shadow acne
out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadowPos;
out vec4 vClip;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPos = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    vec3 normalDir = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
    vShadowPos = uLightViewProj * vec4(world.xyz + normalDir * uShadowNormalOffset, 1.0);
    vClip = uViewProj * world;
    gl_Position = vClip;
}
)";

// Soft toy shading: wrapped diffuse over a sky-and-ground ambient, a faint rim, filtered shadows
// that keep most of the lit colour, and contact darkening near the bottom of each part. The floors
// (kDarkSideFloor, kShadowFloor) keep every colour of the palette recognisable in shade.
// The light varies slowly over a toy's smooth parts, so it is worked out at the vertices: for each,
// the light where the sun reaches it (vLit) and where the sun is shadowed (vShade). Pixels look up
// the shadow map, blend the two, and darken where the part meets what it stands on.
// A software rasteriser runs both sides of a branch over its whole block of pixels, so what a draw
// does not need is left out of the program itself: SHADOWS (the sun's shadow map), TEXTURE (a
// main texture) and POINT_LIGHTS (worked out per pixel, their falloff being quick) are set per
// variant (see LitFeature). MERGED draws still parts merged into one mesh in world space: each
// vertex carries its own part's bottom and fade height in its uv, and the model matrix is the identity.
constexpr const char* kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uLightViewProj;
uniform vec4 uUvTransform;  // scale xy, offset zw
uniform float uShadowNormalOffset;  // world units along the normal, against shadow acne
uniform vec3 uAmbient;
uniform vec3 uSkyTint;
uniform vec3 uGroundTint;
uniform vec3 uSunDirection;  // the way the sun's light travels
uniform vec3 uSunColor;
uniform vec3 uViewPosition;
uniform vec3 uContact;  // world height of the part's bottom, fade height, strength
out vec3 vLit;
out vec2 vContact;  // height above the part's bottom, strength of the darkening here
#ifdef MERGED
out float vReach;
#endif
#ifdef SHADOWS
out vec3 vShade;
out vec4 vShadowPos;  // its depth moved towards the sun against acne, more on slopes
#endif
#ifdef TEXTURE
out vec2 vUv;
#endif
#ifdef POINT_LIGHTS
out vec3 vWorldPos;
out vec3 vNormal;
#endif
const float kWrap = 0.5;
const float kDarkSideFloor = 0.42;
const float kShadowFloor = 0.62;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 normal = uNormalMatrix * aNormal;
    normal = length(normal) > 0.0 ? normalize(normal) : vec3(0.0);
    vec3 toView = normalize(uViewPosition - world.xyz);
    if (dot(normal, toView) < -0.2) normal = -normal;  // the far side of an open mesh
    vec3 hemi = uAmbient * mix(uGroundTint, uSkyTint, normal.y * 0.5 + 0.5);
    float wrapped = max((dot(normal, -uSunDirection) + kWrap) / (1.0 + kWrap), 0.0);
    vec3 full = uAmbient + uSunColor;
    vec3 lit = max(hemi + uSunColor * wrapped, full * kDarkSideFloor);
    float edge = 1.0 - max(dot(normal, toView), 0.0);
    vec3 rim = uSkyTint * uAmbient * (edge * edge * edge * 0.35);
    // However bright a place's lights, a fully lit part shows its own palette colour, not white.
    float bright = min(1.0, 1.08 / max(max(full.r, full.g), full.b));
    vLit = (lit + rim) * bright;
#ifdef SHADOWS
    // A side turned from the sun has no sun to lose.
    vShade = ((wrapped > 0.0 ? max(hemi, lit * kShadowFloor) : lit) + rim) * bright;
    vShadowPos = uLightViewProj * vec4(world.xyz + normal * uShadowNormalOffset, 1.0);
    float slope = 1.0 - max(dot(normal, -uSunDirection), 0.0);  // 0 facing the sun
    vShadowPos.z -= 2.0 * (0.0008 + 0.002 * slope) * vShadowPos.w;  // of the map's 0-to-1 depth
#endif
#ifdef MERGED
    vContact = vec2(world.y - aUv.x, uContact.z * (1.0 - max(normal.y, 0.0)));
    vReach = aUv.y;
#else
    vContact = vec2(world.y - uContact.x, uContact.z * (1.0 - max(normal.y, 0.0)));
#endif
#ifdef TEXTURE
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
#endif
#ifdef POINT_LIGHTS
    vWorldPos = world.xyz;
    vNormal = normal;
#endif
    gl_Position = uViewProj * world;
}
)";

constexpr const char* kLitFragment = R"(
in vec3 vLit;
in vec2 vContact;
#ifdef MERGED
in float vReach;
#endif
#ifdef SHADOWS
in vec3 vShade;
in vec4 vShadowPos;
#endif
#ifdef TEXTURE
in vec2 vUv;
#endif
#ifdef POINT_LIGHTS
in vec3 vWorldPos;
in vec3 vNormal;
#endif
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uContact;  // world height of the part's bottom, fade height, strength
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uAmbient;
uniform vec3 uSunColor;
uniform int uPointCount;
uniform vec4 uPointPositions[4];  // xyz position, w range
uniform vec3 uPointColors[4];
out vec4 fragColor;
const float kWrap = 0.5;
#ifdef SHADOWS
float SunShadow() {
    vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Two filtered taps (each already a 2 x 2 comparison) half a texel either side soften the
    // edge over about three texels; more taps cost a software rasteriser dearly for little.
    float r = 0.75 * uShadowTexel;
    float sum = texture(uShadowMap, vec3(p.xy + vec2(r, r * 0.4), p.z));
    sum += texture(uShadowMap, vec3(p.xy - vec2(r, r * 0.4), p.z));
    return sum * 0.5;
}
#endif
void main() {
#ifdef SHADOWS
    vec3 light = mix(vShade, vLit, SunShadow());
#else
    vec3 light = vLit;
#endif
#ifdef POINT_LIGHTS
    vec3 normal = normalize(vNormal);
    vec3 full = uAmbient + uSunColor;
    vec3 points = vec3(0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 toLight = uPointPositions[i].xyz - vWorldPos;
        float fade = clamp(1.0 - length(toLight) / uPointPositions[i].w, 0.0, 1.0);
        float facing = max((dot(normal, normalize(toLight)) + kWrap) / (1.0 + kWrap), 0.0);
        points += uPointColors[i] * facing * fade * fade;
    }
    light += points * min(1.0, 1.08 / max(max(full.r, full.g), full.b));
#endif
#ifdef MERGED
    float reach = vReach;
#else
    float reach = uContact.y;
#endif
    float contact = 1.0 - vContact.y * (1.0 - smoothstep(0.0, reach, vContact.x));
#ifdef TEXTURE
    vec4 base = uColor * texture(uMainTex, vUv);
#else
    vec4 base = uColor;
#endif
    fragColor = vec4(base.rgb * light * contact, base.a);
}
)";

// The ink outline: the back faces pushed out along their normals by a fixed number of pixels,
// in the part's own colour darkened.
constexpr const char* kOutlineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec2 uOutlineWidth;  // clip-space units per unit of w, x and y
void main() {
    vec4 clip = uViewProj * (uModel * vec4(aPosition, 1.0));
    vec3 worldNormal = normalize(uNormalMatrix * aNormal);
    vec4 clipNormal = uViewProj * vec4(worldNormal, 0.0);
    vec2 dir = length(clipNormal.xy) > 1e-6 ? normalize(clipNormal.xy) : vec2(0.0);
    clip.xy += dir * uOutlineWidth * clip.w;
    gl_Position = clip;
}
)";

constexpr const char* kOutlineFragment = R"(#version 330 core
uniform vec4 uColor;
out vec4 fragColor;
void main() { fragColor = vec4(uColor.rgb, 1.0); }
)";

constexpr const char* kUnlitFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform int uUseVertexColor;
out vec4 fragColor;
void main() {
    vec4 tint = uUseVertexColor == 1 ? vColor : vec4(1.0);
    fragColor = uColor * tint * texture(uMainTex, vUv);
}
)";

constexpr const char* kMirrorFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vClip;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform sampler2D uReflectionTex;
out vec4 fragColor;
void main() {
    vec2 screen = vClip.xy / vClip.w * 0.5 + 0.5;
    vec4 reflection = texture(uReflectionTex, screen);
    fragColor = vec4(reflection.rgb * uColor.rgb * texture(uMainTex, vUv).rgb, uColor.a);
}
)";

constexpr const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

// A triangle that covers the screen, from the vertex id alone.
constexpr const char* kFullScreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A rectangle over the whole target, drawn as a strip of four vertices: llvmpipe sets up a pair of
// triangles forming an axis-aligned rectangle as one, and nothing is clipped off-screen.
constexpr const char* kRectangleVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// A full-screen triangle on the far plane: the sky is drawn after opaque objects and fills only what
// they left uncovered. Each corner carries the view ray through it: the points on the near and far
// planes move linearly across the screen, so their difference does too and pixels only normalise it.
constexpr const char* kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
noperspective out vec3 vRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 nearPoint = uInvViewProj * vec4(corner, -1.0, 1.0);
    vec4 farPoint = uInvViewProj * vec4(corner, 1.0, 1.0);
    vRay = farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragment = R"(#version 330 core
noperspective in vec3 vRay;
uniform vec4 uTopColor;
uniform vec4 uBottomColor;
out vec4 fragColor;
void main() {
    float t = smoothstep(-0.2, 0.6, normalize(vRay).y);
    fragColor = mix(uBottomColor, uTopColor, t);
}
)";

constexpr const char* kPostFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec4 uGrading;       // saturation, contrast, enabled
uniform vec4 uGradeTint;
uniform float uAberration;   // 0 is off
uniform vec4 uVignette;      // intensity, smoothness, enabled
uniform vec4 uVignetteColor;
out vec4 fragColor;
void main() {
    vec3 c;
    if (uAberration > 0.0) {
        vec2 shift = (vUv - 0.5) * uAberration * 0.02;
        c = vec3(texture(uSource, vUv - shift).r, texture(uSource, vUv).g, texture(uSource, vUv + shift).b);
    } else {
        c = texture(uSource, vUv).rgb;
    }
    if (uGrading.z > 0.5) {
        float luma = dot(c, vec3(0.2126, 0.7152, 0.0722));
        c = mix(vec3(luma), c, uGrading.x);
        c = (c - 0.5) * uGrading.y + 0.5;
        c *= uGradeTint.rgb;
    }
    if (uVignette.z > 0.5) {
        float d = length(vUv - 0.5) * 1.41421;
        float edge = smoothstep(1.0 - max(uVignette.y, 0.01), 1.0, d);
        c = mix(c, uVignetteColor.rgb, edge * uVignette.x);
    }
    fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)";

constexpr const char* kBlurFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
uniform vec2 uTexelStep;  // one blur radius along the pass direction, in uv
out vec4 fragColor;
void main() {
    const float weights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec4 sum = texture(uSource, vUv) * weights[0];
    for (int i = 1; i < 5; ++i) {
        vec2 offset = uTexelStep * (float(i) / 4.0);
        sum += texture(uSource, vUv + offset) * weights[i];
        sum += texture(uSource, vUv - offset) * weights[i];
    }
    fragColor = sum;
}
)";

constexpr const char* kCopyFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uSource;
out vec4 fragColor;
void main() { fragColor = texture(uSource, vUv); }
)";

bool Compile(unsigned type, const char* source, unsigned& shader, std::string* log) {
    shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    if (log != nullptr) {
        char text[2048] = {};
        glGetShaderInfoLog(shader, sizeof(text) - 1, nullptr, text);
        *log = text;
    }
    glDeleteShader(shader);
    shader = 0;
    return false;
}

void ReadUniforms(Program& p) {
    auto at = [&p](const char* name) { return glGetUniformLocation(p.id, name); };
    ProgramUniforms& u = p.u;
    u.model = at("uModel");
    u.viewProj = at("uViewProj");
    u.normalMatrix = at("uNormalMatrix");
    u.lightViewProj = at("uLightViewProj");
    u.color = at("uColor");
    u.mainTex = at("uMainTex");
    u.uvTransform = at("uUvTransform");
    u.useVertexColor = at("uUseVertexColor");
    u.ambient = at("uAmbient");
    u.sunDirection = at("uSunDirection");
    u.sunColor = at("uSunColor");
    u.shadowMap = at("uShadowMap");
    u.pointCount = at("uPointCount");
    u.pointPositions = at("uPointPositions");
    u.pointColors = at("uPointColors");
    u.topColor = at("uTopColor");
    u.bottomColor = at("uBottomColor");
    u.invViewProj = at("uInvViewProj");
    u.reflectionTex = at("uReflectionTex");
    u.source = at("uSource");
    u.texelStep = at("uTexelStep");
    u.grading = at("uGrading");
    u.gradeTint = at("uGradeTint");
    u.aberration = at("uAberration");
    u.vignette = at("uVignette");
    u.vignetteColor = at("uVignetteColor");
    u.skyTint = at("uSkyTint");
    u.groundTint = at("uGroundTint");
    u.viewPosition = at("uViewPosition");
    u.contact = at("uContact");
    u.shadowTexel = at("uShadowTexel");
    u.shadowNormalOffset = at("uShadowNormalOffset");
    u.outlineWidth = at("uOutlineWidth");
}

// Compiles vertex and fragment (the fragment after its version line and defines) and links them.
bool Link(const char* vertex, const std::string& fragment, Program& out, std::string* log) {
    unsigned vs = 0;
    unsigned fs = 0;
    if (!Compile(GL_VERTEX_SHADER, vertex, vs, log)) return false;
    if (!Compile(GL_FRAGMENT_SHADER, fragment.c_str(), fs, log)) {
        glDeleteShader(vs);
        return false;
    }
    out.id = glCreateProgram();
    glAttachShader(out.id, vs);
    glAttachShader(out.id, fs);
    glLinkProgram(out.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(out.id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (log != nullptr) {
            char text[2048] = {};
            glGetProgramInfoLog(out.id, sizeof(text) - 1, nullptr, text);
            *log = text;
        }
        glDeleteProgram(out.id);
        out.id = 0;
        return false;
    }
    ReadUniforms(out);
    return true;
}

}  // namespace

namespace {

// The version line and the defines of a lit variant, before either of its shaders.
std::string LitHeader(unsigned features) {
    std::string header = "#version 330 core\n";
    if ((features & kLitShadows) != 0) header += "#define SHADOWS 1\n";
    if ((features & kLitTexture) != 0) header += "#define TEXTURE 1\n";
    if ((features & kLitPointLights) != 0) header += "#define POINT_LIGHTS 1\n";
    if ((features & kLitMerged) != 0) header += "#define MERGED 1\n";
    return header;
}

}  // namespace

bool BuildLitProgram(unsigned features, Program& out, std::string* log) {
    const std::string header = LitHeader(features);
    out.features = features;
    return Link((header + kLitVertex).c_str(), header + kLitFragment, out, log);
}

bool BuildProgram(ProgramKind kind, Program& out, std::string* log) {
    if (kind == ProgramKind::Lit) return BuildLitProgram(kLitAllFeatures, out, log);
    const char* vertex = kMeshVertex;
    const char* fragment = kUnlitFragment;
    switch (kind) {
        case ProgramKind::Lit: break;
        case ProgramKind::Unlit: fragment = kUnlitFragment; break;
        case ProgramKind::Mirror: fragment = kMirrorFragment; break;
        case ProgramKind::Shadow: fragment = kShadowFragment; break;
        case ProgramKind::Outline: vertex = kOutlineVertex; fragment = kOutlineFragment; break;
        case ProgramKind::Sky: vertex = kSkyVertex; fragment = kSkyFragment; break;
        case ProgramKind::Post: vertex = kFullScreenVertex; fragment = kPostFragment; break;
        case ProgramKind::Blur: vertex = kFullScreenVertex; fragment = kBlurFragment; break;
        case ProgramKind::Copy: vertex = kFullScreenVertex; fragment = kCopyFragment; break;
        case ProgramKind::Stretch: vertex = kRectangleVertex; fragment = kCopyFragment; break;
        case ProgramKind::Count: return false;
    }
    return Link(vertex, fragment, out, log);
}

}  // namespace platform::gl
