/*
 * GLSL text for the scene's passes: kFrame holds the shared uniforms and helper functions, and the
 * pairs after it draw lit meshes, ground, sky, blob shadows and particles. Stages such as
 * kLitVertex use names that only kFrame declares, so its text has to come before theirs, and the
 * feature defines before it, since it tests POINT_LIGHTS and SUN_SHADOW. FRAGMENT_STAGE must also
 * be defined ahead of it for fragment stages, or sunShadow() returns 1. The Frame block is std140,
 * so a change to its fields must be matched in the buffer that fills it.
 */
#include "platform/render/shaders.h"

namespace rw::render::shaders {

// Colours arrive in sRGB. Light is added in linear space, then a filmic curve
// brings it back to the screen; fog blends on screen colours so the far
// ground meets the sky's horizon colour exactly.
const char* const kFrame = R"(
precision highp float;
precision highp int;
precision highp sampler2DShadow;
layout(std140) uniform Frame {
  mat4 uViewProj;
  mat4 uInvViewProj;
  vec4 uCameraPos;
  vec4 uCameraRight;
  vec4 uCameraUp;
  vec4 uSunDir;      // towards the sun
  vec4 uSunColor;    // linear
  vec4 uAmbient;     // linear; w: cloud cover
  vec4 uFogColor;    // sRGB
  vec4 uFogRange;    // x start, y end (metres)
  vec4 uSkyTop;      // sRGB
  vec4 uSkyHorizon;  // sRGB
  vec4 uPointLightCount;            // x
  vec4 uPointLightPosRange[8];      // xyz position, w range (metres)
  vec4 uPointLightColor[8];         // rgb linear, times intensity; w 1 / range squared
  mat4 uShadowMatrix;  // world to the sun's shadow map (0..1 in x, y and depth)
  vec4 uShadowArea;    // xyz the middle of what the map covers, w its radius (metres); w 0: no map
  vec4 uShadowParams;  // x one texel (0..1 units), y normal offset (metres), z depth bias
  vec4 uSkyExtra;      // x how bright the stars show (0 by day); yzw the clouds' colour in this light (sRGB)
};
uniform sampler2DShadow uShadowMap;
uniform sampler2D uSurface;
uniform vec4 uSurfaceScale;  // x, y repeats a metre; z 0 none, 1 by world position, 2 in the object's axes
uniform vec3 uSurfaceMean;   // the picture's mean colour, linear

vec3 toLinear(vec3 c) { return pow(max(c, vec3(0.0)), vec3(2.2)); }

// x^(1/2.2) on 0..1 from three square roots, fitted to within half a step of
// 8-bit colour: a pow is a log and an exp per channel and pixel, which Mesa's
// software renderer pays for in full.
vec3 encodeGamma(vec3 x) {
  vec3 s1 = sqrt(x);
  vec3 s2 = sqrt(s1);
  vec3 s3 = sqrt(s2);
  return 0.8950040 * s1 + 0.1805963 * s2 - 0.0401680 * s3 - 0.0358827 * x;
}

vec3 toScreen(vec3 linear) {
  vec3 x = linear * 0.9;
  vec3 mapped = clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
  return encodeGamma(mapped);
}

float fogAmount(vec3 worldPos) {
  return smoothstep(uFogRange.x, uFogRange.y, distance(worldPos, uCameraPos.xyz));
}

vec3 applyFog(vec3 screenColor, vec3 worldPos) {
  return mix(screenColor, uFogColor.rgb, fogAmount(worldPos));
}

// The point lights on a surface: Lambert, fading smoothly to nothing at each
// light's range. The count is built into the program (POINT_LIGHTS): the
// shader compiler unrolls a loop over the array whatever its run-time bound,
// and a CPU renderer then pays for every light on every pixel.
vec3 pointLight(vec3 n, vec3 worldPos) {
  vec3 sum = vec3(0.0);
#ifdef POINT_LIGHTS
  for (int i = 0; i < POINT_LIGHTS; ++i) {
    vec3 toLight = uPointLightPosRange[i].xyz - worldPos;
    float d2 = dot(toLight, toLight);
    float reach = clamp(1.0 - d2 * uPointLightColor[i].w, 0.0, 1.0);
    float ndl = max(dot(n, toLight), 0.0) * inversesqrt(max(d2, 1e-8));
    sum += uPointLightColor[i].rgb * (reach * reach * ndl);
  }
#endif
  return sum;
}

// How much of the sun reaches a point: 1 outside the shadow map, which fades
// out towards its edge where the blob shadows take over. One filtered tap
// (the map compares its four nearest texels) keeps it cheap on CPU renderers.
// Programs are built with and without SUN_SHADOW: a CPU renderer runs both
// sides of a branch, so a frame without the map must not pay for its lookup.
// The map has one level, so the lookup asks for it outright (textureLod)
// rather than have the renderer work out a level from the pixel's neighbours.
#if defined(SUN_SHADOW) && defined(FRAGMENT_STAGE)
in vec3 vShadowCoord;  // shadowMapCoord() of the point, from the vertex stage
#endif
float sunShadow(vec3 worldPos) {
#if !defined(SUN_SHADOW) || !defined(FRAGMENT_STAGE)
  return 1.0;
#else
  float reach = length(worldPos.xz - uShadowArea.xz);
  if (reach > uShadowArea.w) return 1.0;
  float lit = textureLod(uShadowMap, vec3(vShadowCoord.xy, vShadowCoord.z - uShadowParams.z), 0.0);
  return mix(lit, 1.0, smoothstep(uShadowArea.w * 0.75, uShadowArea.w, reach));
#endif
}

// Where a point lies in the sun's shadow map, moved off its surface a little
// so the surface does not shadow itself. It is affine in the position, so
// the vertex stage works it out and the pixels get it interpolated exactly.
vec3 shadowMapCoord(vec3 worldPos, vec3 n) {
  return (uShadowMatrix * vec4(worldPos + n * uShadowParams.y, 1.0)).xyz;
}

// Sun, sky and ground bounce, the point lights, a Blinn-Phong highlight and a faint sky rim.
vec3 shade(vec3 albedo, vec3 n, vec3 worldPos, float specular, float shininess) {
  vec3 l = uSunDir.xyz;
  vec3 v = normalize(uCameraPos.xyz - worldPos);
  float ndl = max(dot(n, l), 0.0);
  vec3 sky = uAmbient.rgb;
  vec3 bounce = uAmbient.rgb * vec3(0.62, 0.56, 0.45);
  vec3 ambient = mix(bounce, sky, n.y * 0.5 + 0.5);
  vec3 h = normalize(l + v);
  float highlight = ndl > 0.0 ? pow(max(dot(n, h), 0.0), shininess) * specular : 0.0;
  float edge = 1.0 - max(dot(n, v), 0.0);
  edge *= edge;
  float rim = edge * edge * 0.1;
  float sun = ndl > 0.0 ? sunShadow(worldPos) : 1.0;
  return albedo * (ambient + uSunColor.rgb * (ndl * sun) + pointLight(n, worldPos)) + uSunColor.rgb * (highlight * sun) +
         sky * rim;
}

// Lattice hash on integers, so the pattern does not smear far from the origin.
float hash2(vec2 cell) {
  uvec2 q = uvec2(ivec2(cell)) * uvec2(1597334673u, 3812015801u);
  uint n = (q.x ^ q.y) * 1597334673u;
  return float(n >> 8) * (1.0 / 16777216.0);
}

float valueNoise(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  vec2 u = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash2(i), hash2(i + vec2(1.0, 0.0)), u.x),
             mix(hash2(i + vec2(0.0, 1.0)), hash2(i + vec2(1.0, 1.0)), u.x), u.y);
}

// A surface picture's pattern at a point: how each texel differs from the
// picture's mean, seen from the axis the surface faces most. Only programs
// built with SURFACE_WORLD or SURFACE_OBJECT call it.
vec3 surfaceDetail(vec3 p, vec3 n) {
  vec3 a = abs(n);
  vec2 uv = a.y >= max(a.x, a.z) ? p.xz : (a.x > a.z ? p.zy : p.xy);
  uv *= uSurfaceScale.xy;
  vec3 texel = texture(uSurface, uSurfaceScale.z > 1.5 ? uv + 0.5 : uv).rgb;
  // Squared is near enough sRGB to linear here, and much cheaper per pixel than a decode per texel.
  return texel * texel / max(uSurfaceMean, vec3(1e-3));
}
)";

// One draw covers every copy of a mesh in one material: each copy's place,
// normal matrix and tint come per instance. Colours and tints arrive already
// linear (the power of a product is the product of the powers), which spares
// the software renderer a pow() per vertex.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;          // linear
layout(location = 3) in mat4 aModel;         // locations 3 to 6
layout(location = 7) in mat3 aNormalMatrix;  // locations 7 to 9
layout(location = 10) in vec4 aTint;          // linear
out vec3 vWorldPos;
out vec3 vNormal;
out vec4 vColor;
out vec3 vObjectPos;     // in the object's axes, in metres
out vec3 vObjectNormal;
#ifdef SUN_SHADOW
out vec3 vShadowCoord;
#endif
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = aNormalMatrix * aNormal;
#ifdef SUN_SHADOW
  vShadowCoord = shadowMapCoord(world.xyz, normalize(vNormal));
#endif
  vObjectPos = aPosition * vec3(length(aModel[0].xyz), length(aModel[1].xyz), length(aModel[2].xyz));
  vObjectNormal = aNormal;
  vColor = aColor * aTint;
  gl_Position = uViewProj * world;
}
)";

// Light is summed in linear space, then goes through toScreen() and only then fog, because
// uFogColor is a screen colour. A lit value of 1 is scaled to 0.9, mapped to about 0.78 and
// encoded to about 0.89. The 1e-20 test keeps the interpolated normal where the slope is too small
// to normalize. SURFACE_OBJECT picks its projection axis from the object's own normal, not n, so
// the picture stays put when the object turns; it wins if both surface defines are set. The glow
// uses vColor, not albedo, so the surface pattern does not mark it.
const char* const kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec4 vColor;
in vec3 vObjectPos;
in vec3 vObjectNormal;
uniform vec3 uMaterial;  // specular, shininess, emissive
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
#ifdef FACETED
  // The triangle's own plane from how the position changes across the
  // pixel, turned to face the viewer.
  vec3 slope = cross(dFdx(vWorldPos), dFdy(vWorldPos));
  if (dot(slope, slope) > 1e-20) {
    n = normalize(slope);
    if (dot(n, uCameraPos.xyz - vWorldPos) < 0.0) n = -n;
  }
#endif
  vec3 albedo = vColor.rgb;
#if defined(SURFACE_OBJECT)
  albedo *= surfaceDetail(vObjectPos, vObjectNormal);
#elif defined(SURFACE_WORLD)
  albedo *= surfaceDetail(vWorldPos, n);
#endif
  vec3 lit = shade(albedo, n, vWorldPos, uMaterial.x, uMaterial.y) + vColor.rgb * uMaterial.z;
  fragColor = vec4(applyFog(toScreen(lit), vWorldPos), vColor.a);
}
)";

// With uGround (10, 20, 500, 0), corner (1, -1) lands at x 510, height 0, z -480; the centre's z
// sits in uGround.y. The square is level, so both stages use straight up as the normal. The
// fragment stage builds its pattern from world x and z, so it stays in place when the centre
// moves. Its octaves fade as footprint times frequency goes from 0.2 to 0.7: blades, at 5.5, start
// to fade at about 0.036 m a pixel and are a flat 0.5 by 0.127 m. A uDirtAmount of 0.5 blends to
// earth between 0.54 and 0.6.
const char* const kGroundVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform vec4 uGround;  // centre x, centre z, half extent, height
out vec3 vWorldPos;
#ifdef SUN_SHADOW
out vec3 vShadowCoord;
#endif
void main() {
  vWorldPos = vec3(uGround.x + aCorner.x * uGround.z, uGround.w, uGround.y + aCorner.y * uGround.z);
#ifdef SUN_SHADOW
  vShadowCoord = shadowMapCoord(vWorldPos, vec3(0.0, 1.0, 0.0));
#endif
  gl_Position = uViewProj * vec4(vWorldPos, 1.0);
}
)";

// Grass in large patches of two tones, finer tufts near the camera and bare
// earth here and there. Each octave fades out once a pixel covers a whole
// cell of it, which keeps the distance from shimmering.
const char* const kGroundFragment = R"(
in vec3 vWorldPos;
uniform vec3 uGrass;     // linear
uniform vec3 uGrassDry;  // linear
uniform vec3 uDirt;      // linear
uniform float uDirtAmount;
out vec4 fragColor;

float octave(vec2 p, float frequency, float footprint) {
  float keep = 1.0 - smoothstep(0.2, 0.7, footprint * frequency);
  return mix(0.5, valueNoise(p * frequency), keep);
}

void main() {
  vec2 p = vWorldPos.xz;
  vec2 fw = fwidth(p);
  float footprint = max(fw.x, fw.y);
  float patches = 0.55 * valueNoise(p * 0.018) + 0.3 * valueNoise(p * 0.047 + 13.0) +
                  0.15 * octave(p + 7.0, 0.11, footprint);
  float clumps = octave(p, 0.45, footprint);
  // A surface picture brings the fine grain itself; the finest octaves would only repeat it.
#ifdef SURFACE_WORLD
  float tufts = 0.5;
  float blades = 0.5;
#else
  float tufts = octave(p + 3.0, 1.7, footprint);
  float blades = octave(p + 11.0, 5.5, footprint);
#endif
  vec3 grass = mix(uGrass, uGrassDry, smoothstep(0.38, 0.7, patches));
  grass *= 0.82 + 0.3 * clumps;
  grass *= 0.86 + 0.2 * tufts + 0.12 * (blades - 0.5);
  float earth = valueNoise(p * 0.03 + 41.0) * 0.7 + octave(p, 0.21, footprint) * 0.3;
  float dirtMask = smoothstep(0.74 - uDirtAmount * 0.4, 0.8 - uDirtAmount * 0.4, earth) * step(0.001, uDirtAmount);
  vec3 albedo = mix(grass, uDirt * (0.9 + 0.2 * tufts), dirtMask);
#ifdef SURFACE_WORLD
  albedo *= surfaceDetail(vWorldPos, vec3(0.0, 1.0, 0.0));
#endif
  vec3 lit = shade(albedo, vec3(0.0, 1.0, 0.0), vWorldPos, 0.0, 1.0);
  fragColor = vec4(applyFog(toScreen(lit), vWorldPos), 1.0);
}
)";

// Needs no vertex attributes: gl_VertexID 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one
// triangle that covers the whole screen. Its depth is exactly 1, so against a depth buffer cleared
// to 1 the test must let equal values pass. The fragment stage turns vNdc back into a view
// direction through uInvViewProj. Its four cloud octaves sum to at most 0.94; at cover 0 cloud
// starts above 0.72, at cover 1 above 0.42. A star's centre lies 0.2 to 0.8 across its cell and
// its radius is 0.16, so the cell border does not cut it.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vNdc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(vNdc, 1.0, 1.0);  // on the far plane, behind everything
}
)";

// Gradient from horizon to zenith, a sun with its glow, and fair-weather
// clouds on a flat layer above the world. The clouds and the stars are
// built in (CLOUDS, STARS) only for the skies that have them.
const char* const kSkyFragment = R"(
in vec2 vNdc;
out vec4 fragColor;

float clouds(vec2 p) {
  float v = 0.0;
  float a = 0.5;
  for (int i = 0; i < 4; ++i) {
    v += a * valueNoise(p);
    p = p * 2.07 + vec2(19.3, 7.1);
    a *= 0.5;
  }
  return v;
}

void main() {
  vec4 farPoint = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - uCameraPos.xyz);
  float up = dir.y;
  vec3 sky = mix(uSkyHorizon.rgb, uSkyTop.rgb, sqrt(clamp(up, 0.0, 1.0)));
  sky = mix(sky, uFogColor.rgb, clamp(-up * 6.0, 0.0, 1.0));

  float amount = 0.0;
#ifdef CLOUDS
  float cover = uAmbient.w;
  if (up > 0.0) {
    vec2 layer = dir.xz / (up + 0.12) * 1.6 + uCameraPos.xz * 0.0005;
    float c = clouds(layer);
    amount = smoothstep(0.72 - cover * 0.3, 0.95 - cover * 0.3, c) * smoothstep(0.0, 0.3, up);
    vec3 cloud = mix(vec3(0.82, 0.86, 0.92), vec3(1.0), smoothstep(0.5, 0.9, c)) * uSkyExtra.yzw;
    sky = mix(sky, cloud, amount * 0.9);
  }
#endif

  // Stars at night: one in some cells of a grid over the sky, twinkle-free,
  // fainter towards the horizon and behind cloud.
#ifdef STARS
  if (up > 0.0) {
    vec2 starUv = dir.xz / (up + 1.0) * 260.0;
    vec2 cell = floor(starUv);
    float pick = hash2(cell + 31.0);
    if (pick > 0.93) {
      vec2 at = vec2(hash2(cell + 7.0), hash2(cell + 13.0)) * 0.6 + 0.2;
      float d = length(fract(starUv) - at);
      float star = (1.0 - smoothstep(0.03, 0.16, d)) * (pick - 0.93) / 0.07;
      sky += vec3(0.9, 0.93, 1.0) * star * uSkyExtra.x * smoothstep(0.0, 0.25, up) * (1.0 - amount);
    }
  }
#endif

  float toSun = max(dot(dir, uSunDir.xyz), 0.0);
  vec3 sunTint = sqrt(uSunColor.rgb);
  // toSun to the 6th and the 90th by squaring, exact and far cheaper than pow.
  float p2 = toSun * toSun;
  float p8 = p2 * p2 * p2 * p2;
  float p16 = p8 * p8;
  float p64 = p16 * p16 * p16 * p16;
  sky += sunTint * (p2 * p2 * p2 * 0.1 + p64 * p16 * p8 * p2 * 0.25);
  sky = mix(sky, vec3(1.0, 0.98, 0.9), smoothstep(0.99955, 0.9997, toSun));
  fragColor = vec4(clamp(sky, 0.0, 1.0), 1.0);
}
)";

// The patch is built flat in x and z, so uModel alone sets its size, turn, tilt and place. vUv
// keeps the raw corner, which the fragment stage reads as -1 to 1 across the patch. Within 0.3 of
// the middle on both axes the falloff is 1; at (0.65, 0) d is 0.5 and the falloff 0.5, which
// squaring turns into a quarter; at the edge it is 0. Fog lowers the alpha instead of mixing in
// uFogColor, so a far patch vanishes into what lies behind it. Blending needs a source factor of
// one, or alpha would count twice.
const char* const kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;
uniform mat4 uModel;
out vec2 vUv;
out vec3 vWorldPos;
void main() {
  vUv = aCorner;
  vec4 world = uModel * vec4(aCorner.x, 0.0, aCorner.y, 1.0);
  vWorldPos = world.xyz;
  gl_Position = uViewProj * world;
}
)";

// A soft rounded rectangle, darkest in the middle; premultiplied output.
const char* const kShadowFragment = R"(
in vec2 vUv;
in vec3 vWorldPos;
uniform float uOpacity;
out vec4 fragColor;
void main() {
  float d = length(max(abs(vUv) - 0.3, 0.0)) / 0.7;
  float falloff = 1.0 - smoothstep(0.0, 1.0, d);
  float a = uOpacity * falloff * falloff * (1.0 - fogAmount(vWorldPos));
  fragColor = vec4(vec3(0.04, 0.05, 0.09) * a, a);
}
)";

// Builds a square facing the camera: the corner is turned by aRotation, then laid along
// uCameraRight and uCameraUp from the particle's centre. aPositionSize.w is the full width for
// corners at -1 and 1, hence the half. With size 2, corner (1, 1) goes one metre right and one up;
// after a quarter turn it goes one left and one up, so positive angles turn anticlockwise on
// screen. vUv stays unturned, which the soft style does not notice, as its falloff depends only on
// distance from the middle. vWorldPos is the corner's place, so fog can vary across a large
// particle.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRotation;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorldPos;
void main() {
  float c = cos(aRotation);
  float s = sin(aRotation);
  vec2 r = vec2(c * aCorner.x - s * aCorner.y, s * aCorner.x + c * aCorner.y) * (aPositionSize.w * 0.5);
  vWorldPos = aPositionSize.xyz + uCameraRight.xyz * r.x + uCameraUp.xyz * r.y;
  vUv = aCorner;
  vColor = aColor;
  gl_Position = uViewProj * vec4(vWorldPos, 1.0);
}
)";

// Particle colours skip shade() and toScreen(), so they are taken as screen colours. The soft
// style multiplies by alpha after the fog; the other way round, fog colour would show at full
// strength in the faint edges. With alpha 0.8, a point 0.625 from the middle is halfway down the
// falloff and gets 0.4. From distance 1 outwards alpha is 0, so the square's corners are
// discarded, as is anything below 0.004, about one step of 8-bit colour. The other style writes
// alpha 1 and drops pixels below 0.5, so a fading particle stays solid and then disappears at
// once.
const char* const kParticleFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorldPos;
uniform int uSoft;
out vec4 fragColor;
void main() {
  vec3 color = applyFog(vColor.rgb, vWorldPos);
  if (uSoft == 1) {
    float a = vColor.a * (1.0 - smoothstep(0.25, 1.0, length(vUv)));
    if (a < 0.004) discard;
    fragColor = vec4(color * a, a);
  } else {
    if (vColor.a < 0.5) discard;
    fragColor = vec4(color, 1.0);
  }
}
)";

}  // namespace rw::render::shaders
