#pragma once
// The GLSL programs of the GL backend and the uniform locations each draw sets.
#include <cstdint>
#include <string>

namespace platform::gl {

/// The programs the backend draws with.
enum class ProgramKind {
    Lit,       ///< "Standard": toy shading (sky/ground ambient, wrapped sun, soft shadows, rim, contact)
    Unlit,     ///< "Unlit", "Sprite", "Particle", "UI": texture x vertex colour x tint
    Sky,       ///< full-screen vertical gradient
    Mirror,    ///< "_ReflectionTex" sampled at the fragment's screen position, tinted
    Shadow,    ///< depth only, from the sun
    Post,      ///< colour grading, chromatic aberration and vignette in one pass
    Blur,      ///< one direction of a separable blur
    Copy,      ///< a texture onto the target, as it is
    Stretch,   ///< a texture over the whole target as a rectangle of two triangles (GL_TRIANGLE_STRIP, 4 vertices)
    Outline,   ///< the ink outline of a mesh: back faces pushed out in screen space
    Count,
};

/// Uniform locations of a linked program (-1 where the program has none).
struct ProgramUniforms {
    int model = -1, viewProj = -1, normalMatrix = -1, lightViewProj = -1;
    int color = -1, mainTex = -1, uvTransform = -1, useVertexColor = -1;
    int ambient = -1, sunDirection = -1, sunColor = -1, shadowMap = -1, shadowOn = -1;
    int pointCount = -1, pointPositions = -1, pointColors = -1;
    int topColor = -1, bottomColor = -1, invViewProj = -1;
    int reflectionTex = -1;
    int source = -1, texelStep = -1;
    int grading = -1, gradeTint = -1, aberration = -1, vignette = -1, vignetteColor = -1;
    int skyTint = -1, groundTint = -1, viewPosition = -1, contact = -1, shadowTexel = -1;
    int shadowNormalOffset = -1, outlineWidth = -1;
};

/// A linked program with its uniforms.
struct Program {
    unsigned id = 0;
    ProgramUniforms u;
    std::uint64_t passStamp = 0;  ///< the backend's pass whose shared uniforms it holds (0: none)
    unsigned features = 0;        ///< LitFeature bits of a lit variant
};

/// Compiles and links one program; false with log set to the compiler's words on failure. Lit is
/// built with every feature of the toy shading (see BuildLitProgram).
bool BuildProgram(ProgramKind kind, Program& out, std::string* log);

/// What a variant of the toy shading computes; a draw takes the variant with only what it needs.
enum LitFeature : unsigned {
    kLitShadows = 1,      ///< looks the sun's shadow map up
    kLitTexture = 2,      ///< multiplies "_MainTex" in
    kLitPointLights = 4,  ///< adds the nearest point lights
    kLitMerged = 8,       ///< still parts merged in world space, each vertex with its part's contact
    kLitAllFeatures = 7,  ///< of one part's own draw
    kLitVariantCount = 16,
};
/// Compiles and links the lit program with the given LitFeature bits.
bool BuildLitProgram(unsigned features, Program& out, std::string* log);
/// Most point lights one lit draw takes (the nearest ones win).
inline constexpr int kMaxPointLights = 4;

}  // namespace platform::gl
