/*
 * Draws the 2D interface by recording shapes, text and images into an ImGui draw list and
 * replaying that list with its own GL program. init() prepares the fonts, atlas texture and
 * buffers; begin() opens a frame and fixes the viewport that converts logical coordinates to
 * window pixels; end() closes it and renders to the window. Drawing calls between the two share
 * the list pointer in Impl and do nothing while it is null. The drawer has an ImGui context of its
 * own and puts the previous one back after use, so other ImGui users are not disturbed.
 */
#include "platform/render/ui_draw.h"

// [Fonts] atlas sizes and font choice
// [Setup] init, GL objects
// [Frame] begin, end and the ImDrawData renderer
// [Shapes] rectangles, circles, lines, clipping
// [Text]
// [Images]

#include <algorithm>
#include <array>
#include <cfloat>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include <imgui.h>
#include <stb_image.h>

#include <glm/common.hpp>

#include "platform/engine/content_file.h"
#include "platform/engine/log.h"
#include "platform/render/gl.h"
#include "platform/render/shader_program.h"

namespace rw::ui {
namespace {

// ---- [Fonts]
// Each weight is rasterised at several sizes; text picks the nearest size at
// or above its pixel height, so it is drawn at 1:1 or scaled down slightly,
// which keeps edges crisp at any window size.
constexpr std::array<float, 6> kBoldSizes = {18.0f, 26.0f, 36.0f, 52.0f, 76.0f, 112.0f};
// Both lists must ascend, because fontFor() takes the first size that fits.
constexpr std::array<float, 4> kRegularSizes = {18.0f, 26.0f, 36.0f, 52.0f};
// Of the sizes above, only 112 exceeds this.
constexpr float kBiggestFullRange = 80.0f;  // above this only ASCII, to keep the atlas small

// ASCII, Latin-1, and the typographic marks the game's copy uses (dashes, quotes, bullet, ellipsis).
// A character the font lacks (an emoji in a stored name) draws as this open
// box, so it shows as missing rather than as a question mark.
constexpr ImWchar kMissingGlyph = 0x25A1;
// Pairs of first and last character, both included, ended by 0. A single character is written as a
// pair with itself. ImGui keeps the pointer until the atlas is built, so the table needs static
// storage.
constexpr ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x20AC, 0x20AC, kMissingGlyph, kMissingGlyph, 0};
constexpr ImWchar kAsciiGlyphs[] = {0x0020, 0x007E, kMissingGlyph, kMissingGlyph, 0};

// Turns window pixels, with y downwards, into clip space. On a screen 1000 wide, x = 250 becomes
// -0.5; y = 0 becomes 1, the top edge.
const char* const kVertexSource = R"(
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Untextured shapes sample the atlas's white pixel, so the product is simply their vertex colour.
const char* const kFragmentSource = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

// Clamps before packing to 8 bits a channel, so a tint outside 0..1 saturates.
ImU32 toColor(glm::vec4 rgba) {
  const glm::vec4 c = glm::clamp(rgba, 0.0f, 1.0f);
  return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

// 32 MiB.
constexpr std::uintmax_t kMaxFontBytes = 32u << 20;

// The reader's own error text is dropped; init() reports the failure with the file's name.
bool readFile(const std::filesystem::path& file, std::vector<unsigned char>* bytes) {
  std::string text;
  std::string error;
  if (!readContentFile(file, kMaxFontBytes, text, &error)) return false;
  bytes->assign(text.begin(), text.end());
  return true;
}

// The font rasteriser asserts on data that is not a font; refuse it first.
bool looksLikeFont(const std::vector<unsigned char>& bytes) {
  // A font file's header alone takes 12 bytes, and the comparison below needs at least four.
  if (bytes.size() < 12) return false;
  // Some tags contain zero bytes, so exactly four bytes are compared instead of using a string
  // comparison, which would stop at the first zero.
  static const char* const kTags[] = {"\x00\x01\x00\x00", "true", "OTTO", "typ1", "1\0\0\0"};
  return std::any_of(std::begin(kTags), std::end(kTags),
                     [&](const char* tag) { return std::memcmp(bytes.data(), tag, 4) == 0; });
}

// A cached image. A failed one keeps id 0 and stays in the cache, so its file is not read and
// logged again every frame.
struct Texture {
  GLuint id = 0;
  glm::ivec2 size{0};
  bool failed = false;
};

}  // namespace

// Owns the ImGui context, the font bytes and the GL objects, which keeps ImGui and GL types out of
// the class itself.
struct UiDrawer::Impl {
  ImGuiContext* context = nullptr;
  ImVec2 whitePixel{0.0f, 0.0f};  // where the atlas is plain white, for untextured shapes
  std::vector<unsigned char> boldData, regularData;  // the atlas reads from these
  // Pairs of rasterised size and font, in ascending order of size.
  std::vector<std::pair<float, ImFont*>> bold, regular;
  render::ShaderProgram program;
  GLint screenUniform = -1;
  GLuint fontTexture = 0, vao = 0, vbo = 0, ebo = 0;
  std::unordered_map<std::string, Texture> textures;
  ImDrawList* list = nullptr;  // valid between begin() and end()
  // Clips pushed and not yet popped in this frame; popClip() and end() use it to keep ImGui's clip
  // stack balanced.
  int clipDepth = 0;

  // The body runs before the members are destroyed, so the atlas goes with its context while the
  // font bytes it points to still exist. The GL deletions need the window's context current.
  ~Impl() {
    for (auto& [path, texture] : textures)
      if (texture.id) glDeleteTextures(1, &texture.id);
    if (fontTexture) glDeleteTextures(1, &fontTexture);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (ebo) glDeleteBuffers(1, &ebo);
    if (vao) glDeleteVertexArrays(1, &vao);
    if (context) ImGui::DestroyContext(context);
  }

  // The font for text `pixelSize` tall on screen.
  ImFont* fontFor(FontWeight weight, float pixelSize) const {
    // Without a regular font the bold one serves both weights.
    const auto& set = (weight == FontWeight::Regular && !regular.empty()) ? regular : bold;
    if (set.empty()) return nullptr;
    // Allows enlarging by up to a tenth before moving to the next size: 19 px text uses the 18 px
    // font, 20 px text the 26 px one. Text beyond the largest size, say 150 px, is scaled up from
    // that.
    for (const auto& [size, font] : set)
      if (size * 1.1f >= pixelSize) return font;
    return set.back().second;
  }

  // Loads an image on first use and returns the cached entry afterwards. The reference survives
  // later insertions, as unordered_map does not move its elements.
  const Texture& texture(const std::filesystem::path& file) {
    // Normalising lets different spellings of a path, such as a/../b.png and b.png, share one
    // texture. It works on the text alone and does not look at the disk.
    const std::string key = file.lexically_normal().string();
    auto found = textures.find(key);
    if (found != textures.end()) return found->second;
    Texture& t = textures[key];
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(key.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
      logLine("ui: [" + key + "] image cannot be read: " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
      t.failed = true;
      return t;
    }
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Mipmaps keep an image smooth when it is drawn much smaller than its file.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    stbi_image_free(pixels);
    t.size = {w, h};
    return t;
  }

  void render(const ImDrawData* data, glm::ivec2 size);
};

// ---- [Setup]

UiDrawer::UiDrawer() : impl_(std::make_unique<Impl>()) {}

UiDrawer::~UiDrawer() = default;

// With the regular path left empty, Regular text is drawn in this font too.
bool UiDrawer::init(const std::filesystem::path& ttf, std::string* error) { return init(UiFonts{ttf, {}}, error); }

// Reads and checks the fonts, builds the atlas, uploads it, then creates the program and vertex
// state. A font file that is unreadable or not a font returns before an ImGui context is created.
// Needs a current GL context.
bool UiDrawer::init(const UiFonts& fonts, std::string* error) {
  auto fail = [&](std::string message) {
    if (error) *error = std::move(message);
    return false;
  };
  Impl& d = *impl_;
  if (d.context) return fail("ui: the drawer is already set up");
  if (!readFile(fonts.bold, &d.boldData)) return fail("ui: [" + fonts.bold.string() + "] font file cannot be read");
  if (!looksLikeFont(d.boldData)) return fail("ui: [" + fonts.bold.string() + "] is not a TrueType font");
  if (!fonts.regular.empty()) {
    if (!readFile(fonts.regular, &d.regularData))
      return fail("ui: [" + fonts.regular.string() + "] font file cannot be read");
    if (!looksLikeFont(d.regularData)) return fail("ui: [" + fonts.regular.string() + "] is not a TrueType font");
  }

  // Remembered so that it can be made current again as soon as the atlas is built, ahead of the
  // failure check below.
  ImGuiContext* previous = ImGui::GetCurrentContext();
  d.context = ImGui::CreateContext();
  ImGui::SetCurrentContext(d.context);
  ImGuiIO& io = ImGui::GetIO();
  // Stops ImGui from reading or writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.BackendRendererName = "ridgeway-ui";
  // Promises ImGui that render() honours VtxOffset, which lets one list hold more vertices than a
  // 16-bit index can reach.
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;

  auto addFonts = [&](std::vector<unsigned char>& data, auto sizes, std::vector<std::pair<float, ImFont*>>* out) {
    for (float size : sizes) {
      ImFontConfig config;
      // The same bytes are added once per size and belong to Impl; the atlas would otherwise free
      // memory it does not own.
      config.FontDataOwnedByAtlas = false;
      // Small text gets twice the horizontal samples, which matter most there; larger sizes do
      // without to save atlas space.
      config.OversampleH = size <= 36.0f ? 2 : 1;
      config.OversampleV = 1;
      config.PixelSnapH = true;
      const ImWchar* ranges = size <= kBiggestFullRange ? kGlyphs : kAsciiGlyphs;
      ImFont* font = io.Fonts->AddFontFromMemoryTTF(data.data(), int(data.size()), size, &config, ranges);
      if (!font) continue;
      // Set before Build(), which looks up the glyph for it.
      font->FallbackChar = kMissingGlyph;
      out->emplace_back(size, font);
    }
  };
  addFonts(d.boldData, kBoldSizes, &d.bold);
  if (!d.regularData.empty()) addFonts(d.regularData, kRegularSizes, &d.regular);

  unsigned char* pixels = nullptr;
  int width = 0, height = 0;
  const bool built = io.Fonts->Build();
  if (built) io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
  if (built) d.whitePixel = io.Fonts->TexUvWhitePixel;
  ImGui::SetCurrentContext(previous);
  if (!built || !pixels || d.bold.empty()) return fail("ui: [" + fonts.bold.string() + "] the font atlas could not be built");

  glGenTextures(1, &d.fontTexture);
  glBindTexture(GL_TEXTURE_2D, d.fontTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Coverage reads as white with that alpha, so shapes, text and colour
  // images share one shader.
#if defined(RW_NO_TEXTURE_SWIZZLE)
  // WebGL 2 has no texture swizzles: the atlas goes up as white RGBA.
  std::vector<unsigned char> rgba(size_t(width) * size_t(height) * 4, 255);
  for (size_t i = 0; i < size_t(width) * size_t(height); ++i) rgba[i * 4 + 3] = pixels[i];
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
#else
  // One byte a pixel is enough here, since the swizzles below make the sampler return (1, 1, 1,
  // coverage).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);
  // ImGui copies this id into its draw commands, and render() turns it back into the GL texture
  // name.
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(d.fontTexture)));
  // Frees the atlas's copy in memory, which `pixels` points into, so it has to follow the upload.
  io.Fonts->ClearTexData();
  io.FontDefault = d.bold.front().second;

  if (!d.program.build("ui", kVertexSource, kFragmentSource, error)) return false;
  d.screenUniform = d.program.uniform("uScreen");
  // A sampler uniform can be set only while its program is in use.
  d.program.use();
  glUniform1i(d.program.uniform("uTexture"), 0);
  glUseProgram(0);

  glGenVertexArrays(1, &d.vao);
  glGenBuffers(1, &d.vbo);
  glGenBuffers(1, &d.ebo);
  glBindVertexArray(d.vao);
  glBindBuffer(GL_ARRAY_BUFFER, d.vbo);
  // The element buffer binding is stored in the vertex array, unlike the array buffer binding.
  // That is why only the latter is cleared after the vertex array is unbound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.ebo);
  // Only enabled here; render() sets the pointers, because they move with each command's vertex
  // offset.
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // GL holds an error flag until it is read, so one check at the end covers the calls above.
  if (const GLenum status = glGetError(); status != GL_NO_ERROR)
    return fail("ui: GL error " + std::to_string(status) + " while setting up the font atlas");
  return true;
}

// ---- [Frame]

void UiDrawer::begin(glm::ivec2 windowSize, glm::vec2 logicalSize) {
  Impl& d = *impl_;
  // Set even without a context, so that the conversion to window pixels and measure() follow the
  // current window.
  viewport_ = UiViewport::fit(windowSize, logicalSize);
  if (!d.context) return;
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(d.context);
  ImGuiIO& io = ImGui::GetIO();
  if (d.list) ImGui::EndFrame();  // a begin() without end(): drop that frame
  io.DisplaySize = ImVec2(float(viewport_.windowSize.x), float(viewport_.windowSize.y));
  // ImGui expects a positive time step; a fixed one does, as this drawer only records shapes.
  io.DeltaTime = 1.0f / 60.0f;
  ImGui::NewFrame();
  // The background list covers the whole display and needs no ImGui window. The drawing methods
  // use this pointer directly, so the context can be switched back at once.
  d.list = ImGui::GetBackgroundDrawList();
  d.clipDepth = 0;
  ImGui::SetCurrentContext(previous);
}

void UiDrawer::end() {
  Impl& d = *impl_;
  // An end() without a matching begin() does nothing.
  if (!d.context || !d.list) return;
  while (d.clipDepth > 0) popClip();
  ImGuiContext* previous = ImGui::GetCurrentContext();
  ImGui::SetCurrentContext(d.context);
  ImGui::Render();
  // Cleared before rendering, so drawing calls after end() are ignored until the next begin().
  d.list = nullptr;
  d.render(ImGui::GetDrawData(), viewport_.windowSize);
  ImGui::SetCurrentContext(previous);
}

// Replays ImGui's draw lists on the window's framebuffer. It sets the GL state it depends on
// itself, so it can follow the scene passes. Blending and scissoring are off again afterwards;
// depth testing and face culling stay disabled.
void UiDrawer::Impl::render(const ImDrawData* data, glm::ivec2 size) {
  if (!data || data->CmdListsCount == 0) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, size.x, size.y);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha gets factors of its own so that the target's alpha adds up as coverage: 0.5 drawn over
  // 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour factors would leave it at 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_CULL_FACE);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  program.use();
  glUniform2f(screenUniform, float(size.x), float(size.y));
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);

  // The index width is a build option of ImGui, so the GL type follows it.
  constexpr GLenum kIndexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* cmdList = data->CmdLists[n];
    // Respecifying the whole buffer lets the driver hand out new storage instead of waiting for
    // draws that still read the previous list.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(cmdList->VtxBuffer.Size) * GLsizeiptr(sizeof(ImDrawVert)),
                 cmdList->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(cmdList->IdxBuffer.Size) * GLsizeiptr(sizeof(ImDrawIdx)),
                 cmdList->IdxBuffer.Data, GL_STREAM_DRAW);
    // No real offset has this value, so the first command of each list sets the pointers, even
    // when its offset is 0.
    unsigned int boundOffset = ~0u;
    for (const ImDrawCmd& cmd : cmdList->CmdBuffer) {
      // User callbacks are skipped, not run.
      if (cmd.UserCallback || cmd.ElemCount == 0) continue;
      // Clip rectangles can reach outside the window. They are cut to it, and those left empty are
      // skipped, as glScissor rejects negative sizes.
      const float x0 = std::max(cmd.ClipRect.x, 0.0f), y0 = std::max(cmd.ClipRect.y, 0.0f);
      const float x1 = std::min(cmd.ClipRect.z, float(size.x)), y1 = std::min(cmd.ClipRect.w, float(size.y));
      if (x1 <= x0 || y1 <= y0) continue;
      // Large lists restart their 16-bit indices at VtxOffset; GLES 3.0 has
      // no base-vertex draw, so the attributes move instead.
      if (cmd.VtxOffset != boundOffset) {
        boundOffset = cmd.VtxOffset;
        const size_t base = size_t(cmd.VtxOffset) * sizeof(ImDrawVert);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(base + offsetof(ImDrawVert, pos)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(base + offsetof(ImDrawVert, uv)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(base + offsetof(ImDrawVert, col)));
      }
      // ImGui measures from the top, GL from the bottom. In a window 720 high, a clip from y 100
      // to 300 starts at 720 - 300 = 420 and is 200 high.
      glScissor(GLint(x0), GLint(float(size.y) - y1), GLsizei(x1 - x0), GLsizei(y1 - y0));
      glBindTexture(GL_TEXTURE_2D, GLuint(reinterpret_cast<intptr_t>(cmd.GetTexID())));
      // GL wants the start as a byte offset into the bound element buffer, hence the
      // multiplication by the index size.
      glDrawElements(GL_TRIANGLES, GLsizei(cmd.ElemCount), kIndexType,
                     reinterpret_cast<void*>(size_t(cmd.IdxOffset) * sizeof(ImDrawIdx)));
    }
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glUseProgram(0);
}

// ---- [Shapes]

void UiDrawer::rect(glm::vec4 xywh, glm::vec4 rgba, float rounding) {
  ImDrawList* list = impl_->list;
  // The list is null outside begin() and end(). Fully transparent shapes are dropped before they
  // cost vertices.
  if (!list || rgba.a <= 0.0f) return;
  // Both corners are converted as points. The rounding is a length, so it takes the scale alone.
  const glm::vec2 a = viewport_.toWindow({xywh.x, xywh.y});
  const glm::vec2 b = viewport_.toWindow({xywh.x + xywh.z, xywh.y + xywh.w});
  list->AddRectFilled({a.x, a.y}, {b.x, b.y}, toColor(rgba), rounding * viewport_.scale);
}

void UiDrawer::rectOutline(glm::vec4 xywh, glm::vec4 rgba, float thickness, float rounding) {
  ImDrawList* list = impl_->list;
  if (!list || rgba.a <= 0.0f || thickness <= 0.0f) return;
  // Inset by half the stroke so the outline stays inside the rectangle.
  const float inset = thickness * 0.5f;
  // These corners describe the middle of the stroke. For x 10, width 100 and thickness 4 it runs
  // from 12 to 108, so the paint covers 10 to 110.
  const glm::vec2 a = viewport_.toWindow({xywh.x + inset, xywh.y + inset});
  const glm::vec2 b = viewport_.toWindow({xywh.x + xywh.z - inset, xywh.y + xywh.w - inset});
  // The rounding shrinks by the inset as well, so the stroke's outer edge keeps the requested one:
  // 8 with an inset of 2 gives 6 along the middle.
  list->AddRect({a.x, a.y}, {b.x, b.y}, toColor(rgba), std::max(rounding - inset, 0.0f) * viewport_.scale, 0,
                thickness * viewport_.scale);
}

void UiDrawer::gradientRect(glm::vec4 xywh, glm::vec4 topRgba, glm::vec4 bottomRgba, float rounding) {
  ImDrawList* list = impl_->list;
  if (!list) return;
  const glm::vec2 a = viewport_.toWindow({xywh.x, xywh.y});
  const glm::vec2 b = viewport_.toWindow({xywh.x + xywh.z, xywh.y + xywh.w});
  // Marks where this shape's vertices begin, so the recolouring leaves earlier shapes alone.
  const int firstVertex = list->VtxBuffer.Size;
  // Drawn in opaque white, so the alpha left in each vertex is purely the anti-aliasing coverage.
  list->AddRectFilled({a.x, a.y}, {b.x, b.y}, IM_COL32_WHITE, rounding * viewport_.scale);
  // Recolour by height; the anti-aliased rim keeps its own fade (its alpha).
  const float height = std::max(b.y - a.y, 1e-3f);
  for (int i = firstVertex; i < list->VtxBuffer.Size; ++i) {
    ImDrawVert& v = list->VtxBuffer[i];
    // 0 at the top, 1 at the bottom; a vertex at 125 in a rectangle from 100 to 150 gets 0.5. The
    // clamp covers rim vertices lying slightly outside.
    const float t = std::clamp((v.pos.y - a.y) / height, 0.0f, 1.0f);
    glm::vec4 c = glm::mix(topRgba, bottomRgba, t);
    c.a *= float((v.col >> IM_COL32_A_SHIFT) & 0xFF) / 255.0f;
    v.col = toColor(c);
  }
}

void UiDrawer::shadow(glm::vec4 xywh, float rounding, float blur, glm::vec4 rgba) {
  ImDrawList* list = impl_->list;
  if (!list || blur <= 0.0f || rgba.a <= 0.0f) return;
  constexpr int kLayers = 8;
  constexpr int kCornerSteps = 8;
  // Nine points on each of four corners, 36 in all.
  constexpr int kOutline = 4 * (kCornerSteps + 1);  // points around one layer
  // Stacked rings, each a little larger and fainter: alpha adds up to rgba.a
  // at the rectangle's edge and fades to nothing at `blur` beyond it. All
  // the layers' rounded corners share their centres, so the layers nest:
  // each band between two of them is drawn once with the alpha of every
  // layer over it, the same picture as the layers filled one over another
  // without blending the middle eight times (a card's shadow filled eight
  // times over was most of a menu's cost on a CPU renderer).
  const glm::vec2 a = viewport_.toWindow({xywh.x, xywh.y});
  const glm::vec2 b = viewport_.toWindow({xywh.x + xywh.z, xywh.y + xywh.w});
  // Held to half the shorter side, so the corner centres do not cross each other.
  const float radius = std::clamp(rounding * viewport_.scale, 0.0f, std::min(b.x - a.x, b.y - a.y) * 0.5f);
  const glm::vec2 centres[4] = {{a.x + radius, a.y + radius}, {b.x - radius, a.y + radius},
                                {b.x - radius, b.y - radius}, {a.x + radius, b.y - radius}};
  const auto outline = [&](int layer, std::array<ImVec2, kOutline>& points) {
    // Grows in equal steps: layer 1 reaches an eighth of the blur beyond the rectangle, layer 8
    // all of it.
    const float reach = radius + blur * viewport_.scale * float(layer) / float(kLayers);
    for (int corner = 0; corner < 4; ++corner)
      for (int step = 0; step <= kCornerSteps; ++step) {
        // With y downwards, the turn from pi to 1.5 pi sweeps the top left corner from its left
        // end to its top. Each further corner adds a quarter turn, in the order of `centres`, so
        // the points run clockwise round the outline.
        const float angle = float(M_PI) * (1.0f + 0.5f * (float(corner) + float(step) / float(kCornerSteps)));
        const glm::vec2 p = centres[corner] + reach * glm::vec2(std::cos(angle), std::sin(angle));
        points[size_t(corner * (kCornerSteps + 1) + step)] = {p.x, p.y};
      }
  };
  // Alpha of layer `i` (1 innermost) and of everything from layer `first` out.
  const auto layerAlpha = [&](int i) { return rgba.a / float(kLayers) * 1.4f * (1.0f - float(i - 1) / float(kLayers)); };
  const auto bandColor = [&](int first) {
    // Multiplies what each layer lets through, as blending them in turn would: alphas of 0.1 and
    // 0.2 give 1 - 0.9 * 0.8 = 0.28.
    float through = 1.0f;
    for (int i = first; i <= kLayers; ++i) through *= 1.0f - std::clamp(layerAlpha(i), 0.0f, 1.0f);
    return toColor({rgba.r, rgba.g, rgba.b, 1.0f - through});
  };

  const ImVec2 uv = impl_->whitePixel;
  std::array<ImVec2, kOutline> inner{}, outer{};
  outline(1, inner);
  // The innermost layer as a fan from the middle.
  list->PrimReserve(kOutline * 3, kOutline + 1);
  // Read after PrimReserve(), which may begin a new vertex offset and restart the indices at 0.
  // The vertices and indices written must match the reserved counts exactly.
  ImDrawIdx base = ImDrawIdx(list->_VtxCurrentIdx);
  const ImU32 middleColor = bandColor(1);
  list->PrimWriteVtx({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}, uv, middleColor);
  for (const ImVec2& p : inner) list->PrimWriteVtx(p, uv, middleColor);
  for (int i = 0; i < kOutline; ++i) {
    list->PrimWriteIdx(base);
    list->PrimWriteIdx(ImDrawIdx(base + 1 + i));
    // The remainder joins the last point back to the first and closes the fan.
    list->PrimWriteIdx(ImDrawIdx(base + 1 + (i + 1) % kOutline));
  }
  // Then each band out to the next layer.
  for (int layer = 2; layer <= kLayers; ++layer) {
    outline(layer, outer);
    const ImU32 color = bandColor(layer);
    list->PrimReserve(kOutline * 6, kOutline * 2);
    base = ImDrawIdx(list->_VtxCurrentIdx);
    for (int i = 0; i < kOutline; ++i) {
      // Inner and outer points alternate, so point i has its inner vertex at 2i and its outer one
      // at 2i + 1. The points are written again for each band because colour belongs to the vertex
      // and changes abruptly between bands.
      list->PrimWriteVtx(inner[size_t(i)], uv, color);
      list->PrimWriteVtx(outer[size_t(i)], uv, color);
    }
    for (int i = 0; i < kOutline; ++i) {
      const ImDrawIdx in0 = ImDrawIdx(base + 2 * i), out0 = ImDrawIdx(in0 + 1);
      const ImDrawIdx in1 = ImDrawIdx(base + 2 * ((i + 1) % kOutline)), out1 = ImDrawIdx(in1 + 1);
      // Two triangles, in0-out0-out1 and in0-out1-in1, fill the piece between neighbouring points.
      list->PrimWriteIdx(in0);
      list->PrimWriteIdx(out0);
      list->PrimWriteIdx(out1);
      list->PrimWriteIdx(in0);
      list->PrimWriteIdx(out1);
      list->PrimWriteIdx(in1);
    }
    // This band's outer edge is the next one's inner edge, so the bands meet without gap or
    // overlap.
    inner = outer;
  }
}

void UiDrawer::circle(glm::vec2 center, float radius, glm::vec4 rgba) {
  ImDrawList* list = impl_->list;
  if (!list || radius <= 0.0f || rgba.a <= 0.0f) return;
  const glm::vec2 c = viewport_.toWindow(center);
  // A segment count of 0 lets ImGui choose one to suit the radius.
  list->AddCircleFilled({c.x, c.y}, radius * viewport_.scale, toColor(rgba), 0);
}

void UiDrawer::line(glm::vec2 from, glm::vec2 to, glm::vec4 rgba, float thickness) {
  ImDrawList* list = impl_->list;
  if (!list || rgba.a <= 0.0f) return;
  const glm::vec2 a = viewport_.toWindow(from), b = viewport_.toWindow(to);
  list->AddLine({a.x, a.y}, {b.x, b.y}, toColor(rgba), thickness * viewport_.scale);
}

void UiDrawer::polyline(std::span<const glm::vec2> points, glm::vec4 rgba, float thickness) {
  ImDrawList* list = impl_->list;
  // Fewer than two points make no line.
  if (!list || rgba.a <= 0.0f || points.size() < 2) return;
  for (glm::vec2 p : points) {
    const glm::vec2 w = viewport_.toWindow(p);
    list->PathLineTo({w.x, w.y});
  }
  // Strokes the collected points as an open path and empties ImGui's path, ready for the next
  // shape.
  list->PathStroke(toColor(rgba), 0, thickness * viewport_.scale);
}

void UiDrawer::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec4 rgba) {
  ImDrawList* list = impl_->list;
  if (!list || rgba.a <= 0.0f) return;
  const glm::vec2 wa = viewport_.toWindow(a), wb = viewport_.toWindow(b), wc = viewport_.toWindow(c);
  list->AddTriangleFilled({wa.x, wa.y}, {wb.x, wb.y}, {wc.x, wc.y}, toColor(rgba));
}

void UiDrawer::convexPolygon(std::span<const glm::vec2> corners, glm::vec4 rgba) {
  ImDrawList* list = impl_->list;
  // Corners may come in either direction, but they must form a convex outline.
  if (!list || rgba.a <= 0.0f || corners.size() < 3) return;
  std::vector<ImVec2> points;
  points.reserve(corners.size());
  for (glm::vec2 c : corners) {
    const glm::vec2 w = viewport_.toWindow(c);
    points.push_back({w.x, w.y});
  }
  // ImGui's anti-aliased fill expects clockwise corners on screen.
  float area = 0.0f;
  // Sums twice the signed area. With y downwards, the unit square (0,0), (1,0), (1,1), (0,1) gives
  // 2, so a positive sum means clockwise on screen.
  for (size_t i = 0; i < points.size(); ++i) {
    const ImVec2 &p = points[i], &q = points[(i + 1) % points.size()];
    area += p.x * q.y - q.x * p.y;
  }
  if (area < 0.0f) std::reverse(points.begin(), points.end());
  list->AddConvexPolyFilled(points.data(), int(points.size()), toColor(rgba));
}

void UiDrawer::starPolygon(glm::vec2 center, std::span<const glm::vec2> corners, glm::vec4 rgba) {
  ImDrawList* list = impl_->list;
  // The corners go round the outline in order, and each edge must be visible from `center`;
  // otherwise triangles of the fan would overlap or spill outside.
  if (!list || rgba.a <= 0.0f || corners.size() < 3) return;
  const ImU32 colour = toColor(rgba);
  const glm::vec2 c = viewport_.toWindow(center);
  std::vector<ImVec2> points;
  points.reserve(corners.size());
  for (glm::vec2 corner : corners) {
    const glm::vec2 w = viewport_.toWindow(corner);
    points.push_back({w.x, w.y});
  }
  // The fan's inner edges are drawn hard, so they meet without a gap; a thin
  // smooth stroke along the rim gives the outside its anti-aliasing.
  const ImDrawListFlags flags = list->Flags;
  // With anti-aliased fill each triangle would fade along the edges it shares, leaving faint
  // spokes.
  list->Flags &= ~ImDrawListFlags_AntiAliasedFill;
  for (size_t i = 0; i < points.size(); ++i)
    list->AddTriangleFilled({c.x, c.y}, points[i], points[(i + 1) % points.size()], colour);
  list->Flags = flags;
  // One window pixel wide at every viewport scale, since it only smooths the rim.
  list->AddPolyline(points.data(), int(points.size()), colour, ImDrawFlags_Closed, 1.0f);
}

void UiDrawer::ring(glm::vec2 center, float radius, glm::vec4 rgba, float thickness) {
  ImDrawList* list = impl_->list;
  if (!list || radius <= 0.0f || rgba.a <= 0.0f) return;
  const glm::vec2 c = viewport_.toWindow(center);
  list->AddCircle({c.x, c.y}, radius * viewport_.scale, toColor(rgba), 0, thickness * viewport_.scale);
}

void UiDrawer::arc(glm::vec2 center, float radius, float fromRadians, float toRadians, glm::vec4 rgba,
                   float thickness) {
  ImDrawList* list = impl_->list;
  if (!list || radius <= 0.0f || rgba.a <= 0.0f) return;
  const glm::vec2 c = viewport_.toWindow(center);
  // About one segment for every 6 window pixels of arc, between 6 and 96. A quarter circle of
  // radius 100 at scale 1 is 157 pixels long and gets 26. The absolute value lets an arc run
  // backwards.
  const int segments = std::clamp(int(std::abs(toRadians - fromRadians) * radius * viewport_.scale / 6.0f), 6, 96);
  list->PathArcTo({c.x, c.y}, radius * viewport_.scale, fromRadians, toRadians, segments);
  list->PathStroke(toColor(rgba), 0, thickness * viewport_.scale);
}

void UiDrawer::pushClip(glm::vec4 xywh) {
  ImDrawList* list = impl_->list;
  if (!list) return;
  const glm::vec2 a = viewport_.toWindow({xywh.x, xywh.y});
  const glm::vec2 b = viewport_.toWindow({xywh.x + xywh.z, xywh.y + xywh.w});
  // `true` intersects with the clip already in force, so a nested clip can only narrow it.
  list->PushClipRect({a.x, a.y}, {b.x, b.y}, true);
  ++impl_->clipDepth;
}

void UiDrawer::popClip() {
  if (!impl_->list || impl_->clipDepth == 0) return;  // ImGui asserts on an unbalanced pop
  impl_->list->PopClipRect();
  --impl_->clipDepth;
}

// ---- [Text]

namespace {

// Points into the caller's text without a terminating zero, so it is valid only as long as that
// text is.
struct TextLine {
  const char* begin;
  const char* end;
};

// Splits at '\n' and, with a wrap width (pixels), where ImGui would wrap.
std::vector<TextLine> layoutLines(const ImFont* font, float pixelSize, std::string_view text, float wrapPixels) {
  std::vector<TextLine> lines;
  const char* s = text.data();
  // Callers turn away empty text, so there is at least one character here.
  const char* end = text.data() + text.size();
  while (true) {
    const char* lineEnd = static_cast<const char*>(std::memchr(s, '\n', size_t(end - s)));
    if (!lineEnd) lineEnd = end;
    if (wrapPixels > 0.0f) {
      // ImGui takes the scale relative to the font's rasterised size, not the pixel size.
      const char* wrap = font->CalcWordWrapPositionA(pixelSize / font->FontSize, s, lineEnd, wrapPixels);
      // A wrap position at the start would make no progress, so the rest then goes out as one
      // line, even if it is too wide.
      if (wrap > s && wrap < lineEnd) {
        lines.push_back({s, wrap});
        // Continues after the break; the blanks there are skipped so the next line starts with a
        // word.
        s = wrap;
        while (s < lineEnd && (*s == ' ' || *s == '\t')) ++s;
        continue;
      }
    }
    lines.push_back({s, lineEnd});
    // Text that ends in a newline goes round once more and yields an empty last line, which counts
    // towards the height.
    if (lineEnd == end) break;
    s = lineEnd + 1;
  }
  return lines;
}

}  // namespace

void UiDrawer::text(glm::vec2 position, float sizePx, glm::vec4 rgba, std::string_view text, Align align,
                    FontWeight weight, float wrapWidth) {
  ImDrawList* list = impl_->list;
  if (!list || text.empty() || sizePx <= 0.0f || rgba.a <= 0.0f) return;
  const float pixelSize = sizePx * viewport_.scale;
  // Chosen by size in window pixels, so a larger window picks a larger rasterised font.
  ImFont* font = impl_->fontFor(weight, pixelSize);
  if (!font) return;
  const ImU32 color = toColor(rgba);
  // `position` is the top of the first line and, depending on `align`, its left end, middle or
  // right end.
  glm::vec2 pen = viewport_.toWindow(position);
  for (const TextLine& line : layoutLines(font, pixelSize, text, wrapWidth * viewport_.scale)) {
    float x = pen.x;
    if (align != Align::Left) {
      // Measured line by line, so each line of a wrapped text is centred or right-aligned by
      // itself.
      const float width = font->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, line.begin, line.end).x;
      x -= align == Align::Center ? width * 0.5f : width;
    }
    if (line.end > line.begin) list->AddText(font, pixelSize, {x, pen.y}, color, line.begin, line.end);
    // Lines follow at exactly the text size, blank ones included; measure() adds up the same way.
    pen.y += pixelSize;
  }
}

void UiDrawer::textInRect(glm::vec4 xywh, float sizePx, glm::vec4 rgba, std::string_view text, Align align,
                          FontWeight weight) {
  // Centres the text's height in the rectangle: 20 high in 40 leaves 10 above. No wrap width is
  // passed, so long text can run past the sides.
  const glm::vec2 size = measure(sizePx, text, weight);
  const float x = align == Align::Left ? xywh.x : align == Align::Center ? xywh.x + xywh.z * 0.5f : xywh.x + xywh.z;
  // The parameter `text` hides the method of that name, hence `this->`.
  this->text({x, xywh.y + (xywh.w - size.y) * 0.5f}, sizePx, rgba, text, align, weight);
}

// Uses the same font choice and line splitting as text(), so the size matches what is drawn. The
// result depends on the viewport of the latest begin().
glm::vec2 UiDrawer::measure(float sizePx, std::string_view text, FontWeight weight, float wrapWidth) const {
  if (text.empty() || sizePx <= 0.0f) return glm::vec2(0.0f);
  const float pixelSize = sizePx * viewport_.scale;
  const ImFont* font = impl_->fontFor(weight, pixelSize);
  if (!font) return glm::vec2(0.0f);
  glm::vec2 size(0.0f);
  for (const TextLine& line : layoutLines(font, pixelSize, text, wrapWidth * viewport_.scale)) {
    size.x = std::max(size.x, font->CalcTextSizeA(pixelSize, FLT_MAX, 0.0f, line.begin, line.end).x);
    size.y += pixelSize;
  }
  // Back from window pixels to logical units.
  return size / viewport_.scale;
}

// ---- [Images]

bool UiDrawer::image(glm::vec4 xywh, const std::filesystem::path& file, glm::vec4 tint, glm::vec4 uvRect) {
  ImDrawList* list = impl_->list;
  if (!list) return false;
  const Texture& t = impl_->texture(file);
  if (t.failed) {
    // A grey box marks the place of an image that cannot be read, fading along with the tint.
    rect(xywh, {0.5f, 0.5f, 0.5f, 0.6f * tint.a});
    return false;
  }
  const glm::vec2 a = viewport_.toWindow({xywh.x, xywh.y});
  const glm::vec2 b = viewport_.toWindow({xywh.x + xywh.z, xywh.y + xywh.w});
  // `uvRect` holds two corners, left-top and right-bottom, rather than a corner and a size as
  // `xywh` does.
  list->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(t.id)), {a.x, a.y}, {b.x, b.y},
                 {uvRect.x, uvRect.y}, {uvRect.z, uvRect.w}, toColor(tint));
  return true;
}

// Works outside a frame too, but the first call for a file loads and uploads the image, so it
// needs the GL context.
std::optional<glm::ivec2> UiDrawer::imageSize(const std::filesystem::path& file) {
  const Texture& t = impl_->texture(file);
  if (t.failed) return std::nullopt;
  return t.size;
}

}  // namespace rw::ui
