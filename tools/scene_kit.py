"""The building blocks every scene generator shares.

Sections:
  numbers      r, vec: millimetre rounding, so a scene reads the same on every run
  objects      obj, mesh, part, binding, advert_manager, orvel_manager
  looks        textured, scene_look: surface pictures on meshes, a scene's light and sky
  lights       curve, point_light, light_animation: lamps whose intensity follows a curve
  UI layout    rect, stretch, label, image, button, text_button, icon_button
  writing      dumps, write_scene: one compact, stable JSON layout for every scene;
               generate: a generator's command line

A scene object is a plain dict in the loader's own shape: "name", then "tag",
"layer", "active", the pose, "components" and "children", each key left out
where it would hold the loader's default (no tag, active, no components...).
"""

import argparse
import json
import math
import os

WHITE = [1.0, 1.0, 1.0, 1.0]

# ---------------------------------------------------------------- numbers


def r(x):
    """A number rounded to three decimals (millimetres, thousandths of a colour channel); -0 reads as 0."""
    v = round(float(x), 3)
    return 0.0 if v == 0 else v


def vec(*xs):
    return [r(x) for x in xs]


# ---------------------------------------------------------------- objects


def obj(name, components=None, children=None, *, active=True, tag=None, layer=None, position=None, rotation=None,
        scale=None):
    """A scene object. The pose is rounded to millimetres; `scale` is a number or three."""
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = vec(*position)
    if rotation is not None:
        o["rotation"] = vec(*rotation)
    if scale is not None:
        o["scale"] = vec(*scale) if isinstance(scale, (list, tuple)) else r(scale)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = children
    return o


def mesh(kind, color, emissive=None, shadow=False):
    """A MeshRenderer of one of the engine's primitive meshes."""
    c = {"type": "MeshRenderer", "mesh": kind, "color": vec(*color)}
    if emissive:
        c["emissive"] = r(emissive)
    if shadow:
        c["castShadow"] = True
    return c


def part(name, kind, position, scale, color, rotation=None, emissive=None, shadow=False, active=True, layer=None,
         children=None):
    """An object that is only a primitive mesh: a body panel, a post, a tree's crown."""
    return obj(name, [mesh(kind, color, emissive, shadow)], children, active=active, layer=layer, position=position,
               rotation=rotation, scale=scale)


# ---------------------------------------------------------------- looks


def textured(o, texture, scale, mapping="world"):
    """Lays a surface picture (a content path such as "textures/grass.png") over the object's MeshRenderer:
    one repeat every `scale` metres (a number, or (across, along)), by world position ("world": ground,
    terrain, bent roads) or in the object's own axes ("object": a straight road box). Returns `o`."""
    across, along = (scale, scale) if isinstance(scale, (int, float)) else scale
    for c in o.get("components", []):
        if c.get("type") == "MeshRenderer":
            c["texture"] = texture
            c["textureScale"] = vec(across, along)
            if mapping != "world":
                c["textureMapping"] = mapping
    return o


def scene_look(look, night=False, ground_texture=None, ground=True):
    """A SceneLook component from a dict of its fields (colours as tuples); `ground_texture` is
    (picture, metres a repeat) laid over the look's own ground, which `ground` False leaves out."""
    c = {"type": "SceneLook"}
    for key, value in look.items():
        c[key] = vec(*value) if isinstance(value, (tuple, list)) else r(value)
    if night:
        c["night"] = True
    if not ground:
        c["ground"] = False
    elif ground_texture:
        c["groundTexture"] = ground_texture[0]
        c["groundTextureScale"] = r(ground_texture[1])
    return c


def binding(target, component, operation, argument=None):
    """What a button calls: an operation of a component on the object at path `target`."""
    b = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        b["argument"] = argument
    return b


def advert_manager():
    """The advert manager, from content/prefabs/advert_manager.json (its sequences, identifiers, banner
    positions and release date live there). Every scene holds one: the first scene's lives for the whole
    run, a later scene's destroys itself as it wakes, so a run that starts at any scene has one."""
    return {"name": "AdManager", "prefab": "advert_manager"}


def orvel_manager():
    """The games-service wrapper (content/prefabs/orvel_manager.json), a root object of every scene: the first
    scene's copy serves the whole run, and the copy of each later scene destroys itself as it wakes."""
    return {"name": "OrvelManager", "prefab": "orvel_manager"}


# ---------------------------------------------------------------- lights


def curve(*keys):
    """An animation curve from (time, value, in tangent, out tangent) keys."""
    return {"keys": [{"time": r(t), "value": r(v), "inTangent": r(i), "outTangent": r(o)} for t, v, i, o in keys]}


def point_light(color, light_range, intensity):
    return {"type": "Light", "color": vec(*color), "range": r(light_range), "intensity": r(intensity)}


def light_animation(intensity_curve, default, loop=True):
    """Plays the light's intensity from the curve; looping, it drops to `default` for one frame between plays."""
    c = {"type": "LightAnimation", "lightIntenseCurve": intensity_curve, "m_DefaultIntensity": r(default)}
    if loop:
        c["m_LoopAnimation"] = True
    return c


# ---------------------------------------------------------------- UI layout
# UI objects sit on the 1280 x 720 logical screen; a rect's x, y are its
# offset from the anchor point of the parent, which is also the point of the
# rect that sits there.


def rect(x, y, w, h, anchor=(0.5, 0.5)):
    return {"type": "UiRect", "rect": [x, y, w, h], "anchor": list(anchor)}


def stretch():
    """A rect that fills its parent."""
    return {"type": "UiRect", "stretch": True}


def label(name, text, size, color, ui, align="center", active=True):
    return obj(name, [ui, {"type": "Label", "text": text, "fontSize": size, "color": color, "align": align}],
               active=active)


def image(name, sprite, ui, color=WHITE):
    return obj(name, [ui, {"type": "Image", "sprite": sprite, "color": color}])


def button(name, ui, color, on_click, children, rounding=18, extra=None):
    """`rounding` None leaves the button's own corner rounding; `extra` is one more component or a list of them."""
    b = {"type": "Button", "color": color}
    if rounding is not None:
        b["rounding"] = rounding
    b["onClick"] = on_click
    components = [ui, b]
    if extra:
        components += extra if isinstance(extra, list) else [extra]
    return obj(name, components, children)


def first_focus(button_object):
    """Keyboard and gamepad navigation starts on this button."""
    for component in button_object["components"]:
        if component["type"] == "Button":
            component["firstFocus"] = True
    return button_object


def text_button(name, text, ui, color, on_click, size=32, rounding=18):
    return button(name, ui, color, on_click, [label("Text", text, size, WHITE, stretch())], rounding=rounding)


def icon_button(name, sprite, ui, color, on_click):
    return button(name, ui, color, on_click, [image("Icon", sprite, rect(0, 0, 44, 44))])


# ---------------------------------------------------------------- writing

LINE_WIDTH = 100
# A scene object without children (a mesh, a marker, a button's caption) stays on one line up to this
# width: one object per line keeps the large play scene small and a diff shows what changed by name.
OBJECT_LINE_WIDTH = 250


def _number(v):
    # Whole numbers are written without a fraction: the loader reads 3 and 3.0 alike.
    if isinstance(v, float) and math.isfinite(v) and v == int(v) and abs(v) < 1e15:
        return int(v)
    return v


def _plain(value):
    if isinstance(value, dict):
        return {k: _plain(v) for k, v in value.items()}
    if isinstance(value, list):
        return [_plain(v) for v in value]
    return _number(value)


def _layout(value, indent):
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    leaf_object = isinstance(value, dict) and "name" in value and "children" not in value
    width = OBJECT_LINE_WIDTH if leaf_object else LINE_WIDTH
    if not isinstance(value, (dict, list)) or not value or len(flat) + indent <= width:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, list):
        items = [pad + _layout(v, indent + 2) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"
    items = [pad + json.dumps(k, ensure_ascii=False) + ": " + _layout(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"


def dumps(scene):
    """The scene as JSON: every value that fits in one short line, and every object without children that
    fits in one long one, kept on one line, so the file reads like hand-written content and a change shows
    as a few lines in a diff. Keys keep the order the generator gave them; the same scene gives the same
    text."""
    return _layout(_plain(scene), 0) + "\n"


def write_scene(scene, path):
    """Writes the scene to `path` (folders made as needed); returns the number of bytes written."""
    text = dumps(scene)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
    return len(text.encode("utf-8"))


def scene_path(file_name):
    """content/scenes/`file_name` in this repository."""
    here = os.path.dirname(os.path.abspath(__file__))
    return os.path.join(here, "..", "content", "scenes", file_name)


def generate(description, file_name, build, check=None):
    """A generator's command line: `--out` (default content/scenes/`file_name`), `check()` first, then the
    scene `build(report)` makes written out, with the lines it added to `report` and the size."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--out", default=scene_path(file_name))
    args = parser.parse_args()
    if check:
        check()
    report = []
    size = write_scene(build(report), args.out)
    for line in report:
        print(line)
    print("wrote %s (%d bytes)" % (os.path.relpath(args.out), size))
    return 0
