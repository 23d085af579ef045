#include "platform/render/ui_painter.h"

// [Helpers] colours, the full-screen test
// [Paint] the walk over the layout
// [Widgets] one function per kind of element

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/render/ui_draw.h"
#include "platform/render/ui_sprites.h"
#include "platform/ui/loading_bar.h"
#include "platform/ui/texture.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/widgets.h"

namespace rw::ui {
namespace {

// ---- [Helpers]

constexpr glm::vec4 kAccent{1.0f, 0.62f, 0.12f, 1.0f};
constexpr float kCaretBlinkSeconds = 1.06f;

glm::vec4 shade(glm::vec4 c, float factor) { return {glm::min(glm::vec3(c) * factor, glm::vec3(1.0f)), c.a}; }
glm::vec4 lighten(glm::vec4 c, float amount) { return {glm::mix(glm::vec3(c), glm::vec3(1.0f), amount), c.a}; }
glm::vec4 withAlpha(glm::vec4 c, float a) { return {glm::vec3(c), a}; }
float luminance(glm::vec4 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }
glm::vec4 greyed(glm::vec4 c) {
  const float l = luminance(c);
  return {glm::mix(glm::vec3(c), glm::vec3(l * 0.8f + 0.12f), 0.75f), c.a * 0.7f};
}

bool fullScreen(glm::vec4 r) {
  return std::abs(r.x) < 0.5f && std::abs(r.y) < 0.5f && std::abs(r.z - UiSystem::kLogicalSize.x) < 0.5f &&
         std::abs(r.w - UiSystem::kLogicalSize.y) < 0.5f;
}

uint64_t keyOf(const GameObject& o) { return uint64_t(o.ref().index) << 32 | o.ref().generation; }

Align alignOf(const std::string& align) {
  if (align == "left") return Align::Left;
  if (align == "right") return Align::Right;
  return Align::Center;
}

FontWeight weightFor(float size) { return size >= 26.0f ? FontWeight::Bold : FontWeight::Regular; }

// The longest start of `text` that fits `width` with "..." after it, cut
// between whole characters: what a label shows of a text no shrinking fits
// (a long stored name), rather than a line of tiny letters across the screen.
std::string clipToWidth(const UiDrawer& d, std::string_view text, float size, float width) {
  std::vector<size_t> starts;  // where each UTF-8 character begins
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  const auto shown = [&](size_t kept) {
    return std::string(text.substr(0, kept < starts.size() ? starts[kept] : text.size())) + "...";
  };
  size_t low = 0, high = starts.size();
  while (low < high) {
    const size_t mid = (low + high + 1) / 2;
    if (d.measure(size, shown(mid), weightFor(size)).x <= width) low = mid;
    else high = mid - 1;
  }
  return shown(low);
}

}  // namespace

struct UiPainter::Context {
  const Engine& engine;
  glm::vec4 visible;  // the whole window, in logical units
  double realTime;
  std::unordered_map<const GameObject*, glm::vec4> rects;
};

// ---- [Paint]

void UiPainter::paint(const UiSystem& ui, const Engine& engine, glm::ivec2 framebuffer, const Overlay& overlay) {
  d_.begin(framebuffer, UiSystem::kLogicalSize);
  Context c{engine, d_.viewport().visibleLogicalRect(), engine.clock().realtimeSinceStartup(), {}};
  const auto elements = ui.layout();
  for (const UiElementView& e : elements) c.rects[e.object] = e.rect;

  std::unordered_map<uint64_t, double> stillLoading;
  for (const UiElementView& e : elements) {
    const GameObject& o = *e.object;
    elementScale_ = std::min(e.scale.x, e.scale.y);
    for (const auto& component : o.components()) {
      if (!component->enabled()) continue;
      if (auto* p = dynamic_cast<const Panel*>(component.get())) {
        if (p->style == "loading" && !o.getComponent<LoadingBar>()) {
          auto it = loadingShownAt_.find(keyOf(o));
          stillLoading[keyOf(o)] = it != loadingShownAt_.end() ? it->second : engine.clock().time();
        }
        panel(c, o, *p, e.rect);
      }
    }
    if (auto* b = o.getComponent<Button>(); b && b->enabled()) button(c, *b, e.rect);
    if (auto* i = o.getComponent<Image>(); i && i->enabled()) image(c, *i, e.rect);
    if (auto* f = o.getComponent<InputField>(); f && f->enabled()) inputField(c, *f, e.rect);
    if (auto* h = o.getComponent<HoldButton>(); h && h->enabled() && overlay.holdControls) hold(c, *h, e.rect);
    if (auto* l = o.getComponent<Label>(); l && l->enabled()) label(c, o, *l, e.rect);
  }
  if (overlay.focus) focusRing(c, *overlay.focus);
  if (!overlay.notice.empty()) notice(c, overlay.notice);
  // A loading panel that went away starts from empty when it shows again.
  loadingShownAt_ = std::move(stillLoading);
  d_.end();
}

void UiPainter::focusRing(const Context& c, const GameObject& focus) {
  auto it = c.rects.find(&focus);
  if (it == c.rects.end()) return;
  const glm::vec4 r = it->second;
  const float pulse = 0.75f + 0.25f * float(std::sin(c.realTime * 6.0));
  const glm::vec4 ring{r.x - 6.0f, r.y - 6.0f, r.z + 12.0f, r.w + 12.0f};
  float rounding = 18.0f;
  if (auto* b = focus.getComponent<Button>()) rounding = std::min(b->rounding, std::min(r.z, r.w) * 0.5f) + 6.0f;
  d_.rectOutline({ring.x - 2.0f, ring.y - 2.0f, ring.z + 4.0f, ring.w + 4.0f}, {0, 0, 0, 0.35f}, 3.0f, rounding + 2.0f);
  d_.rectOutline(ring, withAlpha(lighten(kAccent, 0.45f), pulse), 5.0f, rounding);
}

void UiPainter::notice(const Context& c, const std::string& text) {
  constexpr float kSize = 22.0f;
  constexpr float kPad = 14.0f;
  const float wrap = std::min(c.visible.z - 120.0f, 1000.0f);
  const glm::vec2 size = d_.measure(kSize, text, FontWeight::Regular, wrap);
  const glm::vec4 box{c.visible.x + (c.visible.z - size.x) * 0.5f - kPad, c.visible.y + c.visible.w - size.y - 2.0f * kPad - 24.0f,
                      size.x + 2.0f * kPad, size.y + 2.0f * kPad};
  d_.shadow(box, 12.0f, 10.0f, {0, 0, 0, 0.35f});
  d_.rect(box, {0.10f, 0.06f, 0.05f, 0.92f}, 12.0f);
  d_.rectOutline(box, withAlpha(kAccent, 0.9f), 2.0f, 12.0f);
  d_.text({box.x + box.z * 0.5f, box.y + kPad}, kSize, {1, 1, 1, 1}, text, Align::Center, FontWeight::Regular, wrap);
}

float UiPainter::loadingProgress(const Context& c, const GameObject& o) {
  if (auto* bar = o.getComponent<LoadingBar>()) return bar->progress();
  auto it = loadingShownAt_.find(keyOf(o));
  const double shownAt = it != loadingShownAt_.end() ? it->second : c.engine.clock().time();
  return std::clamp(float((c.engine.clock().time() - shownAt) / LoadingBar::kDefaultSeconds), 0.0f, 1.0f);
}

// ---- [Widgets]

void UiPainter::panel(const Context& c, const GameObject& o, const Panel& p, glm::vec4 r) {
  const bool full = fullScreen(r);
  const glm::vec4 area = full ? c.visible : r;
  const float rounding = full ? 0.0f : std::min(rounded(p.rounding), std::min(r.z, r.w) * 0.5f);
  if (p.color.a <= 0.0f && p.style != "loading") return;

  if (p.style == "loading") {
    d_.gradientRect(area, lighten(p.color, 0.06f), shade(p.color, 0.7f), rounding);
    const float width = std::min(r.z * 0.5f, 520.0f);
    const glm::vec4 track{r.x + (r.z - width) * 0.5f, r.y + r.w * 0.74f, width, 14.0f};
    d_.rect(track, {1, 1, 1, 0.16f}, 7.0f);
    const float progress = loadingProgress(c, o);
    if (progress > 0.0f) {
      const glm::vec4 fill{track.x, track.y, std::max(track.z * progress, 14.0f), track.w};
      d_.gradientRect(fill, {1.0f, 0.78f, 0.3f, 1.0f}, {0.96f, 0.48f, 0.08f, 1.0f}, 7.0f);
    }
    // A turning arc says the game is alive even when the bar is full.
    const glm::vec2 spinner{r.x + r.z * 0.5f, track.y - 54.0f};
    const float turn = float(std::fmod(c.realTime * 1.6, 1.0)) * glm::two_pi<float>();
    d_.ring(spinner, 22.0f, {1, 1, 1, 0.12f}, 5.0f);
    d_.arc(spinner, 22.0f, turn, turn + 1.9f, kAccent, 5.0f);
    return;
  }
  // A modal box that leaves the screen around it (a pause menu, a how-to-play
  // card) is a dialog whatever its style: it dims what it stops and looks like
  // the game's other dialogs.
  if (p.style == "dialog" || (p.modal && p.style.empty() && !full)) {
    if (p.modal) d_.rect(c.visible, {0.0f, 0.0f, 0.0f, 0.45f});
    // A nearly opaque card is drawn solid: a few per cent of what lies
    // beneath would only show as ghosts of the screen it covers.
    const glm::vec4 card = p.color.a >= 0.9f ? withAlpha(p.color, 1.0f) : p.color;
    d_.shadow(r, rounding, 28.0f, {0, 0, 0, 0.5f * card.a});
    d_.gradientRect(r, lighten(card, 0.07f), shade(card, 0.85f), rounding);
    d_.rectOutline(r, {1, 1, 1, 0.14f * card.a}, 2.0f, rounding);
    d_.rect({r.x + rounding, r.y + 2.0f, std::max(r.z - rounding * 2.0f, 0.0f), 3.0f}, withAlpha(kAccent, 0.85f * card.a), 1.5f);
    return;
  }
  if (p.style == "hud") {
    d_.shadow(r, rounding, 10.0f, {0, 0, 0, 0.25f * p.color.a});
    d_.rect(r, p.color, rounding);
    d_.rectOutline(r, {1, 1, 1, 0.18f * p.color.a}, 2.0f, rounding);
    return;
  }
  if (full) {
    // A backdrop: the colour with a little light from above and dark corners.
    d_.gradientRect(area, lighten(p.color, 0.08f), shade(p.color, 0.72f));
    return;
  }
  if (p.color.a > 0.6f && rounding > 0.0f) d_.shadow(r, rounding, 12.0f, {0, 0, 0, 0.28f * p.color.a});
  d_.rect(r, p.color, rounding);
}

void UiPainter::image(const Context& c, const Image& img, glm::vec4 r) {
  if (img.color.a <= 0.0f) return;
  if (!img.texture.empty()) {
    textureImage(img, r);
    return;
  }
  if (img.sprite.empty()) {
    d_.rect(fullScreen(r) ? c.visible : r, img.color, std::min(rounded(img.rounding), std::min(r.z, r.w) * 0.5f));
    return;
  }
  if (img.sprite == "lock") {
    const GameObject* parent = img.gameObject().parent();
    const Button* locked = parent ? parent->getComponent<Button>() : nullptr;
    auto parentRect = parent ? c.rects.find(parent) : c.rects.end();
    if (locked && parentRect != c.rects.end() && glm::all(glm::lessThan(glm::abs(parentRect->second - r), glm::vec4(1.0f)))) {
      // Over the whole of a button (a level card): the card turns a deep shade
      // of its own colour, hiding what it shows, and carries the padlock.
      const float rounding = std::min(rounded(locked->rounding), std::min(r.z, r.w) * 0.5f);
      const glm::vec4 cover = withAlpha(shade(locked->color, 0.42f), img.color.a);
      d_.gradientRect(r, lighten(cover, 0.05f), shade(cover, 0.8f), rounding);
      d_.rectOutline(r, {0, 0, 0, 0.3f * img.color.a}, 2.0f, rounding);
      const float side = std::min(r.z, r.w) * 0.46f;
      drawSprite(d_, img.sprite, {r.x + (r.z - side) * 0.5f, r.y + (r.w - side) * 0.5f, side, side},
                 withAlpha(img.color, 0.92f * img.color.a));
      return;
    }
    // Elsewhere it darkens what it locks a little and shows the padlock on a disc.
    const float side = std::min(r.z, r.w);
    d_.circle({r.x + r.z * 0.5f, r.y + r.w * 0.5f}, side * 0.5f, {0.05f, 0.06f, 0.09f, 0.55f * img.color.a});
    drawSprite(d_, img.sprite, {r.x + r.z * 0.5f - side * 0.35f, r.y + r.w * 0.5f - side * 0.37f, side * 0.7f, side * 0.7f},
               img.color);
    return;
  }
  if (drawSprite(d_, img.sprite, r, img.color)) return;
  if (unknownSprites_.insert(img.sprite).second)
    logLine("ui: " + img.gameObject().path() + ": Image.sprite \"" + img.sprite + "\" is not a known picture");
  d_.rect(r, img.color, std::min(rounded(img.rounding), std::min(r.z, r.w) * 0.5f));
}

void UiPainter::button(const Context&, const Button& b, glm::vec4 r) {
  if (b.color.a <= 0.01f) return;
  const float rounding = std::min(rounded(b.rounding), std::min(r.z, r.w) * 0.5f);
  if (!b.interactable) {
    const glm::vec4 g = greyed(b.color);
    d_.gradientRect(r, lighten(g, 0.05f), shade(g, 0.85f), rounding);
    d_.rectOutline(r, {1, 1, 1, 0.12f}, 2.0f, rounding);
    return;
  }
  if (b.pressedLook) {
    const glm::vec4 down{r.x, r.y + 3.0f, r.z, r.w};
    d_.gradientRect(down, shade(b.color, 0.72f), shade(b.color, 0.82f), rounding);
    d_.rectOutline(down, {0, 0, 0, 0.25f * b.color.a}, 2.0f, rounding);
    return;
  }
  d_.shadow({r.x, r.y + 4.0f, r.z, r.w}, rounding, 10.0f, {0, 0, 0, 0.35f * b.color.a});
  d_.gradientRect(r, lighten(b.color, 0.18f), shade(b.color, 0.82f), rounding);
  // Gloss on the upper half, fading out to nothing so it leaves no edge, and a bright rim.
  d_.gradientRect({r.x + 3.0f, r.y + 3.0f, r.z - 6.0f, r.w * 0.45f}, {1, 1, 1, 0.22f * b.color.a},
                  {1, 1, 1, 0.0f}, std::max(rounding - 3.0f, 0.0f));
  d_.rectOutline(r, {1, 1, 1, 0.4f * b.color.a}, 2.0f, rounding);
}

void UiPainter::inputField(const Context& c, const InputField& f, glm::vec4 r) {
  d_.shadow(r, 12.0f, 8.0f, {0, 0, 0, 0.25f});
  d_.rect(r, f.color, 12.0f);
  d_.rectOutline(r, f.focused ? kAccent : glm::vec4(0.45f, 0.5f, 0.6f, 0.5f), f.focused ? 3.0f : 2.0f, 12.0f);
  if (!f.focused || std::fmod(c.realTime, kCaretBlinkSeconds) > kCaretBlinkSeconds * 0.55) return;
  // The caret stands after the last character, where the label draws it.
  const Label* text = f.textLabel.get();
  glm::vec4 area = r;
  float size = 32.0f;
  Align align = Align::Center;
  glm::vec4 colour{0.1f, 0.1f, 0.12f, 1.0f};
  std::string content;
  if (text) {
    if (auto it = c.rects.find(&text->gameObject()); it != c.rects.end()) area = it->second;
    size = text->fontSize;
    align = alignOf(text->align);
    colour = text->color;
    content = text->text;
  }
  const float width = d_.measure(size, content, weightFor(size)).x;
  float x = align == Align::Left ? area.x : align == Align::Right ? area.x + area.z : area.x + area.z * 0.5f + width * 0.5f;
  if (align == Align::Left) x += width;
  x = std::clamp(x + 2.0f, r.x + 6.0f, r.x + r.z - 6.0f);
  const float height = size * 1.05f;
  const float top = area.y + (area.w - height) * 0.5f;
  d_.rect({x, top, 3.0f, height}, withAlpha(colour, 0.9f), 1.5f);
}

// The keys that drive as the control does, so it lights up while one is held.
bool keysHoldIt(const Input& input, const HoldButton& h) {
  auto any = [&](std::initializer_list<const char*> keys) {
    for (const char* k : keys)
      if (input.keyHeld(k)) return true;
    return false;
  };
  if (input.virtualAxis(h.axis) * h.value > 0.0f) return true;  // a gamepad's stick or trigger
  if (h.axis == "steer") return h.value < 0.0f ? any({"left", "a"}) : any({"right", "d"});
  if (h.axis == "throttle") return h.value > 0.0f ? any({"up", "w"}) : any({"down", "s"});
  if (h.axis == "brake") return any({"down", "s", "space"});
  return false;
}

void UiPainter::hold(const Context& c, const HoldButton& h, glm::vec4 r) {
  const float rounding = std::min(r.z, r.w) * 0.5f;
  const bool held = h.held() || keysHoldIt(c.engine.input(), h);
  const glm::vec4 fill = held ? withAlpha(lighten(h.color, 0.3f), std::min(h.color.a + 0.3f, 1.0f)) : h.color;
  d_.shadow(r, rounding, 8.0f, {0, 0, 0, 0.2f});
  d_.rect(r, fill, rounding);
  d_.rectOutline(r, {1, 1, 1, held ? 0.85f : 0.5f}, held ? 4.0f : 3.0f, rounding);
  if (h.sprite.empty()) return;
  const float side = std::min(r.z, r.w) * 0.6f;
  const glm::vec4 icon{r.x + (r.z - side) * 0.5f, r.y + (r.w - side) * 0.5f, side, side};
  if (!drawSprite(d_, h.sprite, icon, {1, 1, 1, 0.92f}) && unknownSprites_.insert(h.sprite).second)
    logLine("ui: " + h.gameObject().path() + ": HoldButton.sprite \"" + h.sprite + "\" is not a known picture");
}

void UiPainter::label(const Context&, const GameObject& o, const Label& l, glm::vec4 r) {
  if (l.text.empty() || l.color.a <= 0.0f || l.fontSize <= 0.0f) return;
  glm::vec4 colour = l.color;
  const GameObject* parent = o.parent();
  if (const Button* b = parent ? parent->getComponent<Button>() : nullptr; b && !b->interactable) colour.a *= 0.55f;

  // Too wide: wrap at words if that fits the height, else shrink until it
  // fits, down to half its size; what still does not fit is cut short.
  const float smallest = std::max(l.fontSize * 0.5f, 10.0f);
  float size = l.fontSize;
  float wrap = 0.0f;
  glm::vec2 extent = d_.measure(size, l.text, weightFor(size));
  for (int attempt = 0; attempt < 12 && r.z > 0.0f && extent.x > r.z + 0.5f; ++attempt) {
    const glm::vec2 wrapped = d_.measure(size, l.text, weightFor(size), r.z);
    if (wrapped.x <= r.z + 0.5f && wrapped.y <= std::max(r.w, size * 1.05f)) {
      wrap = r.z;
      extent = wrapped;
      break;
    }
    size = std::max(size * 0.88f, smallest);
    extent = d_.measure(size, l.text, weightFor(size));
    if (size <= smallest) break;
  }
  std::string clipped;
  if (wrap == 0.0f && r.z > 0.0f && extent.x > r.z + 0.5f) {
    clipped = clipToWidth(d_, l.text, size, r.z);
    extent = d_.measure(size, clipped, weightFor(size));
  }
  const std::string_view shown = clipped.empty() ? std::string_view(l.text) : std::string_view(clipped);
  const Align align = alignOf(l.align);
  const float x = align == Align::Left ? r.x : align == Align::Right ? r.x + r.z : r.x + r.z * 0.5f;
  const float y = r.y + (r.w - extent.y) * 0.5f;
  // Light text gets a soft drop shadow so it reads over the 3D view.
  if (luminance(colour) > 0.55f)
    d_.text({x, y + std::max(size * 0.05f, 1.5f)}, size, {0, 0, 0, 0.38f * colour.a}, shown, align, weightFor(size), wrap);
  d_.text({x, y}, size, colour, shown, align, weightFor(size), wrap);
}

// The part of the texture the image shows, stretched over its rectangle.
// The sprite rect counts rows from the bottom; the drawn file's from the top.
void UiPainter::textureImage(const Image& img, glm::vec4 r) {
  const Texture2D* texture = img.spriteTexture();
  if (!texture || texture->width() <= 0 || texture->height() <= 0) {
    d_.rect(r, {0.5f, 0.5f, 0.5f, 0.6f * img.color.a});
    return;
  }
  const glm::vec4 sprite = img.spritePixelRect();
  const float w = float(texture->width()), h = float(texture->height());
  const glm::vec4 uv{sprite.x / w, 1.0f - (sprite.y + sprite.w) / h, (sprite.x + sprite.z) / w, 1.0f - sprite.y / h};
  d_.image(r, Engine::current().config().contentDir / img.texture, img.color, uv);
}

}  // namespace rw::ui
