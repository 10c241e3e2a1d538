#include "platform/render/Shaders.h"

#include <string>

namespace pp::render::shaders {

namespace {

// Instanced low-poly meshes: slot colours per instance, the waddle's sway weighted per vertex, soft sun with gentle
// toon bands, sky/ground ambient and fog toward the distance. The meshes are flat-shaded, so a face's light is the
// same all over it: it is worked out once, at the face's provoking (last) vertex. On the field fog is worked out at
// the vertices too (the ground is cut into cells small enough for it), so a pixel only mixes the two; figures on
// show (SHOWCASE) add a rim that turns with the view, per pixel, with their fog.
const char* const kMeshVertexBody = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aSlotBend;
// per instance, packed so that each vertex fetches little: the affine matrix's rows, the four
// slot colours as RGBA bytes, the waddle's sway
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in uvec4 iSlots;
layout(location = 7) in vec2 iSway;  // the sway; the mesh origin's height over the figure's feet
uniform mat4 uViewProj;
uniform vec3 uSunDir;
#ifdef SHOWCASE
uniform highp float uShowcase;  // 0..1: figures on show get a brighter sky and a rim
flat out vec3 vNormal;
flat out vec3 vBase;  // the slot's own colour
out vec3 vWorld;
#else
const float uShowcase = 0.0;  // the light below as on the field
uniform highp vec3 uCamPos;
uniform highp vec2 uFog;
out float vFog;
#endif
flat out vec4 vLit;  // the face's colour in its light; alpha as its slot's
void main() {
    uint rgba = iSlots[int(aSlotBend.x) & 3];
    vec4 c = vec4(uvec4(rgba, rgba >> 8u, rgba >> 16u, rgba >> 24u) & 255u) / 255.0;
    // walking: a sway that grows toward the head (the vertex's bend weight)
    vec4 p = vec4(aPos, 1.0);
    p.x += iSway.x * (aSlotBend.y / 255.0) * (p.y + iSway.y);
    vec4 world = vec4(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p), 1.0);
    vec3 n = normalize(vec3(dot(iRow0.xyz, aNormal), dot(iRow1.xyz, aNormal), dot(iRow2.xyz, aNormal)));
    float d = max(dot(n, uSunDir), 0.0);
    float band = 0.35 * smoothstep(0.02, 0.12, d) + 0.65 * smoothstep(0.45, 0.6, d) * d;
    vec3 sky = vec3(0.80, 0.86, 1.0), ground = vec3(0.50, 0.44, 0.38);
    vec3 ambient = mix(ground, sky, n.y * 0.5 + 0.5) * (0.62 + 0.22 * uShowcase);
    vLit = vec4(c.rgb * (ambient + vec3(1.0, 0.96, 0.86) * band * (0.62 + 0.1 * uShowcase)), c.a);
#ifdef SHOWCASE
    vNormal = n;
    vBase = c.rgb;
    vWorld = world.xyz;
#else
    vFog = smoothstep(uFog.x, uFog.y, distance(world.xyz, uCamPos)) * 0.65;
#endif
    gl_Position = uViewProj * world;
}
)";

// Takes the face's finished light from vLit and blends it toward the fog colour. The fog factor
// stops at 0.65, so even the farthest mesh keeps 35% of its own colour; alpha passes through
// untouched. Positions and distances are highp because the mediump default may be too coarse for
// world units. uShowcase is used by both stages of the showcase program and must have the same
// precision in both, or linking fails. The 1e-4 floor avoids dividing by zero when the camera sits
// on the surface.
const char* const kMeshFragmentBody = R"(
precision mediump float;
flat in vec4 vLit;
uniform vec3 uFogColor;
#ifdef SHOWCASE
flat in vec3 vNormal;
flat in vec3 vBase;
in highp vec3 vWorld;
uniform highp vec3 uCamPos;
uniform highp vec2 uFog;
uniform highp float uShowcase;
#else
in float vFog;
#endif
out vec4 fragColor;
void main() {
#ifdef SHOWCASE
    vec3 col = vLit.rgb;
    float dist = distance(vWorld, uCamPos);
    // a warm rim where a surface turns away from the viewer
    float facing = max(dot(vNormal, (uCamPos - vWorld) / max(dist, 1e-4)), 0.0);
    float rim = smoothstep(0.55, 0.2, facing) * uShowcase;
    col += vec3(1.0, 0.95, 0.8) * rim * 0.22 + vBase * rim * 0.18;
    float fog = smoothstep(uFog.x, uFog.y, dist) * 0.65;
    fragColor = vec4(mix(col, uFogColor, fog), vLit.a);
#else
    fragColor = vec4(mix(vLit.rgb, uFogColor, vFog), vLit.a);
#endif
}
)";

// The version line must come first in a GLSL ES 3.00 source, so the define can only follow it, and
// the bodies themselves carry no version line.
std::string variant(const char* body, bool showcase) {
    return std::string("#version 300 es\n") + (showcase ? "#define SHOWCASE 1\n" : "") + body;
}

}  // namespace

// In this source a sway of 0.1 moves a vertex at height 2 with bend 255 by 0.2 along x, and one
// with bend 0 not at all. Sunlight comes in steps: a face with d at 0.02 or less gets ambient
// light alone, one between 0.12 and 0.45 a flat band of 0.35, and one squarely facing the sun the
// full 1.0.
std::string meshVertex(bool showcase) { return variant(kMeshVertexBody, showcase); }
// Pass the same flag as for meshVertex: the two variants exchange different variables, so a mixed
// pair does not link.
std::string meshFragment(bool showcase) { return variant(kMeshFragmentBody, showcase); }

// Flat quads: signed-distance shapes, glyphs from the text atlas, particles and shadows.
const char* const kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
uniform mat4 uViewProj;
out vec2 vLocal;
out vec2 vHalf;
out vec4 vColor;
out vec3 vParams;
flat out int vKind;  // the same at every corner of a quad: no interpolation, no rounding
void main() {
    vLocal = aLocal;
    vHalf = aHalf;
    vColor = aColor;
    vParams = aParams.yzw;
    vKind = int(aParams.x + 0.5);
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

namespace {
const char* const kQuadFragmentBody = R"(precision highp float;
in vec2 vLocal;
in vec2 vHalf;
in vec4 vColor;
in vec3 vParams;  // the kind's own parameters
flat in int vKind;
uniform sampler2D uAtlas;
out vec4 fragColor;

float sdBox(vec2 p, vec2 b, float r) {
    vec2 q = abs(p) - b + r;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float sdSeg(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float sdTri(vec2 p, vec2 a, vec2 b, vec2 c) {
    vec2 e0 = b - a, e1 = c - b, e2 = a - c;
    vec2 v0 = p - a, v1 = p - b, v2 = p - c;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float sdStar(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
// Derivatives are taken once, where every pixel of the quad gets to (GLSL ES leaves them undefined
// in a branch some pixels skip): the atlas sample, the distance from the centre and the shape's
// signed distance, whichever the kind uses.
void main() {
    int kind = vKind;
    vec4 col = vColor;
    vec2 l = vLocal;
    float glyph = texture(uAtlas, l).r;
    float r = length(l);
    float d = 1.0;  // signed distance in the shape's own units (negative inside)
    float shade = 1.0;
    vec2 p = l * vHalf;  // world units, the half sizes as given
    float m = min(vHalf.x, vHalf.y);
    vec2 q = l * vHalf / m;  // square units: -1..1 on the shorter side
    if (kind == kRoundBox) {
        d = sdBox(p, vHalf, vParams.x * m) / m;
        // a raised look: lighter top, darker lower rim
        shade = 1.0 + 0.10 * l.y;
        float rim = smoothstep(-0.15, -0.09, d) * smoothstep(-0.15, -0.55, l.y);
        shade *= 1.0 - 0.15 * rim;
    } else if (kind == kCircle) {
        d = length(q) - 1.0;
        shade = 1.0 + 0.08 * l.y;
    }
#ifndef SIMPLE_SHAPES
    // the other shapes, in their own variant of this shader: a software renderer pays for every
    // branch a batch of pixels could take
    else if (kind == kRing) {
        d = abs(length(q) - (1.0 - vParams.x * 0.5)) - vParams.x * 0.5;
        float ang = atan(q.x, q.y) / 6.2831853;
        if (ang < 0.0) ang += 1.0;
        if (ang > vParams.y) d = max(d, 0.5);
    } else if (kind == kArrow) {
        d = min(sdBox(q - vec2(-0.35, 0.0), vec2(0.55, 0.22), 0.05),
                sdTri(q, vec2(0.1, 0.75), vec2(0.1, -0.75), vec2(0.95, 0.0)));
    } else if (kind == kStar) {
        d = sdStar(q * 1.05 - vec2(0.0, 0.05), 1.0, 0.45) / 1.05;
    } else if (kind == kFrame) {
        d = abs(sdBox(p, vHalf - m * 0.02, vParams.x * m) / m) - vParams.y;
    }
@CUSTOM_SHAPES@
#endif
    vec3 fw = fwidth(vec3(glyph, r, d));
    if (kind == kGlyph) {
        float s = glyph;
        float w = max(fw.x * 0.75, 0.01);
        float fill = smoothstep(0.5 - w, 0.5 + w, s);
        float o = vParams.x;
        float edge = smoothstep(0.5 - o - w, 0.5 - o + w, s);
        float lum = dot(col.rgb, vec3(0.3, 0.59, 0.11));
        vec3 outline = lum > 0.45 ? vec3(0.12, 0.08, 0.06) : vec3(1.0);
        float oa = lum > 0.45 ? 0.55 : 0.35;
        vec3 rgb = mix(outline, col.rgb, fill);
        float a = max(fill, edge * oa);
        if (a <= 0.003) discard;
        fragColor = vec4(rgb, a * col.a);
        return;
    }
    if (kind == kBubble) {  // clear in the middle (nothing blended there), a bright rim, a highlight
        float aa = max(fw.y, 1e-4);
        float edge = 1.0 - smoothstep(1.0 - aa, 1.0, r);
        // a thin rim: a packed shielded crowd keeps its colours
        float rim = smoothstep(0.72, 0.98, r);
        float spot = 1.0 - smoothstep(0.0, 0.16, length(l - vec2(-0.4, 0.45)));
        float a = edge * col.a * 1.3 * rim * rim + edge * 0.6 * spot;
        if (a <= 0.003) discard;
        vec3 rgb = mix(col.rgb, vec3(1.0), 0.45 * rim * rim + spot);
        fragColor = vec4(rgb, min(a, 0.95));
        return;
    }
    if (kind == kShadow || kind == kSoft) {
        // a shadow's soft edge begins at its first parameter (a wide one under a crowd keeps a dark core)
        float a = kind == kShadow ? 1.0 - smoothstep(vParams.x > 0.0 ? vParams.x : 0.35, 1.0, r)
                                  : 1.0 - smoothstep(0.0, 1.0, r);
        if (a <= 0.003) discard;
        fragColor = vec4(col.rgb, col.a * a);
        return;
    }
    float aa = max(fw.z, 1e-4);
    float a = 1.0 - smoothstep(-aa, aa, d);
    if (a <= 0.003) discard;
    fragColor = vec4(col.rgb * shade, col.a * a);
}
)";

}  // namespace

// The simple variant drops the ring, arrow, star, frame and custom branches, so a quad of those
// kinds drawn with it vanishes. The caller has to pick the full variant for them.
std::string quadFragment(const std::vector<CustomShape>& custom, bool simple) {
    std::string src = "#version 300 es\n";
    if (simple) src += "#define SIMPLE_SHAPES 1\n";
// Turns a QuadKind entry into a GLSL constant such as kGlyph, with the enum's own number, so the
// shader's branches follow the enum when it is reordered. These constants must precede the body,
// which uses them.
#define PP_QUAD_KIND_CONSTANT(name) src += "const int k" #name " = " + std::to_string(int(QuadKind::name)) + ";\n";
    PP_QUAD_KINDS(PP_QUAD_KIND_CONSTANT)
    PP_QUAD_KIND_CONSTANT(FirstCustom)
#undef PP_QUAD_KIND_CONSTANT
    std::string shapes;
    // A shape's place in the list decides its kind, so quads must use customKind(i) for the same
    // order. Its distance text is pasted as statements that can read p, q, l, m and vParams and
    // should set d. The braces keep its local variables apart from other shapes. The name lands in
    // a line comment and must not contain a line break.
    for (size_t i = 0; i < custom.size(); ++i)
        shapes += "    else if (kind == " + std::to_string(int(customKind(i))) + ") {  // " + custom[i].name + "\n" +
                  custom[i].distance + "\n    }\n";
    std::string body = kQuadFragmentBody;
    const std::string mark = "@CUSTOM_SHAPES@";
    // With no custom shapes the mark is still removed, since it is not valid GLSL. It has to stay
    // in the body, right after the last branch so that the pasted "else if" continues the chain;
    // if find missed it, replace would throw std::out_of_range.
    body.replace(body.find(mark), mark.size(), shapes);
    return src + body;
}

}  // namespace pp::render::shaders
