"""The look of every level of the play scene: one theme per career level and
one per jump course, each with the shape of its land, its props and its light.

The play scene generator reads this table for the ground's shape and the
props it scatters; the light, sky and fog go into the level's own SceneLook,
which sits under the level's root so that only the level being played shows
it. Colours are sRGB, directions point towards the sun.

  terrain   the character of the land: "rolling", "hills", "canyon",
            "mountain", "coast", "moor" or "flat"
  surface   the ground beside the road (a GroundSurface kind)
  yellow_centre (optional)
            the roads' centre line is yellow
  snow_above, sand_below (optional)
            the height over which the land lies under snow, or under which
            it is a sandy shore
  props     the kinds of scenery the roadside is dressed with, most common first
  night     headlights on, lamps along the road, a dark sky
  look      SceneLook fields
  colors    the props' colours (see PROP_COLOR_KINDS)

Each ground surface has its picture (SURFACE_TEXTURES), which the renderer
lays over the surface's colour; the colour stays the average.
"""

# What each ground surface is drawn with: the picture under content/ and the metres one repeat covers.
SURFACE_TEXTURES = {
    "grass": ("textures/grass.png", 3.5),
    "dirt": ("textures/dirt.png", 3.0),
    "sand": ("textures/sand.png", 4.0),
    "snow": ("textures/snow.png", 5.0),
    "asphalt": ("textures/asphalt.png", 4.0),
    "rock": ("textures/rock.png", 3.0),
}
# The pictures of the props' materials, by the colour kind they are painted with.
PROP_TEXTURES = {
    "foliage": ("textures/foliage.png", 2.0),
    "foliage_dark": ("textures/foliage.png", 2.0),
    "trunk": ("textures/bark.png", 1.0),
    "rock": ("textures/rock.png", 2.0),
}
# The road's whole width across and one dash of its centre line with the gap after it along.
ROAD_TEXTURE = ("textures/road.png", 12.0)

# foliage, foliage_dark: trees' crowns and tiers (alternating); trunk; rock: rocks, boulders, cliffs;
# hill: the far hills; marker: the posts at the road's edges.
PROP_COLOR_KINDS = ("foliage", "foliage_dark", "trunk", "rock", "hill", "marker")


def _colors(foliage, foliage_dark, trunk, rock, hill, marker):
    return dict(zip(PROP_COLOR_KINDS, (foliage, foliage_dark, trunk, rock, hill, marker)))


RED_POST = (0.9, 0.15, 0.1)
WHITE_POST = (0.94, 0.94, 0.9)
YELLOW_POST = (0.95, 0.78, 0.1)
ORANGE_POST = (1.0, 0.45, 0.08)
TRUNK = (0.45, 0.3, 0.18)


def _look(sky_top, sky_horizon, fog, fog_start, fog_end, clouds, sun_dir, sun, ambient, grass, grass_dry, dirt,
          dirt_amount):
    return {"skyTop": sky_top, "skyHorizon": sky_horizon, "fogColor": fog, "fogStart": fog_start, "fogEnd": fog_end,
            "cloudCover": clouds, "sunDirection": sun_dir, "sunColor": sun, "ambient": ambient, "grass": grass,
            "grassDry": grass_dry, "dirt": dirt, "dirtAmount": dirt_amount}


CAREER_THEMES = {
    1: {"name": "Pine forest", "terrain": "rolling", "surface": "grass", "props": ["pine", "rock", "bush"],
        "night": False,
        "look": _look((0.24, 0.49, 0.86), (0.78, 0.86, 0.93), (0.78, 0.86, 0.93), 80, 520, 0.45,
                      (0.35, 0.8, -0.45), (1.0, 0.95, 0.85), (0.55, 0.62, 0.72),
                      (0.30, 0.52, 0.20), (0.50, 0.58, 0.27), (0.46, 0.38, 0.27), 0.25),
        "colors": _colors((0.16, 0.40, 0.20), (0.12, 0.32, 0.16), TRUNK, (0.52, 0.50, 0.47), (0.30, 0.48, 0.26), RED_POST)},
    2: {"name": "Autumn hills", "terrain": "hills", "surface": "grass", "props": ["broadleaf", "birch", "rock"],
        "night": False,
        "look": _look((0.32, 0.50, 0.80), (0.92, 0.82, 0.68), (0.90, 0.80, 0.66), 70, 480, 0.55,
                      (-0.5, 0.55, -0.4), (1.0, 0.86, 0.66), (0.62, 0.56, 0.52),
                      (0.52, 0.50, 0.22), (0.72, 0.55, 0.25), (0.48, 0.35, 0.24), 0.35),
        "colors": _colors((0.80, 0.44, 0.12), (0.66, 0.24, 0.10), (0.40, 0.28, 0.20), (0.55, 0.50, 0.44), (0.60, 0.50, 0.26), RED_POST)},
    3: {"name": "Desert canyon", "terrain": "canyon", "surface": "sand", "props": ["cactus", "boulder", "mesa"],
        "night": False, "yellow_centre": True,
        "look": _look((0.30, 0.55, 0.88), (0.96, 0.86, 0.70), (0.93, 0.82, 0.66), 120, 700, 0.1,
                      (0.2, 0.9, 0.3), (1.0, 0.93, 0.80), (0.70, 0.62, 0.55),
                      (0.80, 0.64, 0.42), (0.86, 0.72, 0.50), (0.70, 0.42, 0.26), 0.6),
        "colors": _colors((0.36, 0.50, 0.26), (0.28, 0.42, 0.20), (0.50, 0.40, 0.28), (0.74, 0.44, 0.27), (0.80, 0.52, 0.33), WHITE_POST)},
    4: {"name": "Snowy pass", "terrain": "mountain", "surface": "snow", "props": ["snowpine", "rock", "pole"],
        "night": False,
        "look": _look((0.36, 0.52, 0.78), (0.86, 0.90, 0.95), (0.86, 0.90, 0.95), 50, 380, 0.7,
                      (0.4, 0.5, -0.6), (0.95, 0.96, 1.0), (0.68, 0.74, 0.84),
                      (0.90, 0.93, 0.97), (0.80, 0.85, 0.92), (0.50, 0.48, 0.46), 0.2),
        "colors": _colors((0.14, 0.30, 0.22), (0.86, 0.90, 0.95), (0.35, 0.25, 0.18), (0.45, 0.45, 0.48), (0.86, 0.89, 0.94), ORANGE_POST)},
    5: {"name": "Coastal cliffs", "terrain": "coast", "surface": "grass", "props": ["rock", "bush", "lighthouse"],
        "night": False, "sand_below": -5.0,
        "look": _look((0.20, 0.48, 0.90), (0.80, 0.90, 0.97), (0.80, 0.90, 0.97), 90, 600, 0.35,
                      (-0.3, 0.75, 0.5), (1.0, 0.97, 0.90), (0.58, 0.66, 0.76),
                      (0.36, 0.58, 0.26), (0.58, 0.64, 0.34), (0.60, 0.56, 0.46), 0.3),
        "colors": _colors((0.30, 0.50, 0.24), (0.22, 0.40, 0.20), TRUNK, (0.70, 0.68, 0.62), (0.40, 0.58, 0.30), RED_POST)},
    6: {"name": "Night forest", "terrain": "hills", "surface": "grass", "props": ["pine", "lamp", "rock"],
        "night": True,
        "look": _look((0.02, 0.03, 0.08), (0.08, 0.10, 0.18), (0.05, 0.06, 0.11), 30, 260, 0.3,
                      (0.3, 0.6, 0.5), (0.45, 0.52, 0.75), (0.14, 0.16, 0.24),
                      (0.18, 0.30, 0.14), (0.26, 0.32, 0.18), (0.30, 0.25, 0.20), 0.25),
        "colors": _colors((0.10, 0.24, 0.14), (0.07, 0.18, 0.10), (0.30, 0.20, 0.12), (0.40, 0.40, 0.42), (0.14, 0.24, 0.14), WHITE_POST)},
    7: {"name": "Sunset prairie", "terrain": "rolling", "surface": "dirt", "props": ["bush", "fence", "broadleaf"],
        "night": False,
        "look": _look((0.30, 0.36, 0.62), (0.98, 0.66, 0.42), (0.95, 0.68, 0.48), 90, 600, 0.4,
                      (-0.8, 0.2, 0.3), (1.0, 0.70, 0.45), (0.60, 0.50, 0.50),
                      (0.62, 0.58, 0.28), (0.80, 0.66, 0.34), (0.58, 0.42, 0.28), 0.45),
        "colors": _colors((0.56, 0.56, 0.22), (0.46, 0.42, 0.18), TRUNK, (0.60, 0.50, 0.40), (0.72, 0.60, 0.30), RED_POST)},
    8: {"name": "Alpine lakes", "terrain": "mountain", "surface": "grass", "props": ["pine", "rock", "snowpine"],
        "night": False, "snow_above": 45.0,
        "look": _look((0.18, 0.44, 0.88), (0.74, 0.85, 0.95), (0.74, 0.85, 0.95), 100, 650, 0.5,
                      (0.5, 0.7, -0.3), (1.0, 0.96, 0.88), (0.56, 0.64, 0.76),
                      (0.26, 0.50, 0.22), (0.44, 0.56, 0.28), (0.46, 0.44, 0.40), 0.3),
        "colors": _colors((0.14, 0.38, 0.20), (0.10, 0.30, 0.16), TRUNK, (0.55, 0.56, 0.58), (0.56, 0.62, 0.68), RED_POST)},
    9: {"name": "Misty moor", "terrain": "moor", "surface": "grass", "props": ["heather", "rock", "stone_wall"],
        "night": False,
        "look": _look((0.50, 0.56, 0.62), (0.72, 0.75, 0.78), (0.70, 0.73, 0.76), 25, 240, 0.9,
                      (0.3, 0.6, -0.5), (0.85, 0.86, 0.88), (0.62, 0.64, 0.68),
                      (0.36, 0.44, 0.26), (0.48, 0.42, 0.32), (0.36, 0.30, 0.24), 0.4),
        "colors": _colors((0.44, 0.30, 0.42), (0.32, 0.24, 0.30), (0.30, 0.24, 0.18), (0.50, 0.50, 0.48), (0.40, 0.42, 0.30), YELLOW_POST)},
    10: {"name": "Volcanic badlands", "terrain": "canyon", "surface": "dirt", "props": ["boulder", "dead_tree", "mesa"],
         "night": False, "yellow_centre": True,
         "look": _look((0.40, 0.38, 0.46), (0.86, 0.64, 0.52), (0.70, 0.56, 0.50), 60, 450, 0.6,
                       (0.6, 0.45, 0.2), (1.0, 0.78, 0.60), (0.56, 0.48, 0.46),
                       (0.30, 0.26, 0.24), (0.42, 0.34, 0.28), (0.24, 0.20, 0.19), 0.7),
        "colors": _colors((0.26, 0.23, 0.20), (0.18, 0.16, 0.15), (0.20, 0.16, 0.14), (0.22, 0.20, 0.20), (0.32, 0.24, 0.21), ORANGE_POST)},
}

# The jump field is one stunt park; each course has its own light.
JUMP_THEMES = {
    6: {"name": "Quarry", "terrain": "flat", "surface": "dirt", "props": ["boulder", "crate"], "night": False,
        "look": _look((0.26, 0.50, 0.86), (0.84, 0.86, 0.88), (0.82, 0.84, 0.86), 90, 600, 0.4,
                      (0.4, 0.8, -0.3), (1.0, 0.95, 0.86), (0.58, 0.62, 0.70),
                      (0.50, 0.52, 0.34), (0.62, 0.60, 0.42), (0.58, 0.52, 0.44), 0.6),
        "colors": _colors((0.30, 0.42, 0.22), (0.24, 0.34, 0.18), TRUNK, (0.62, 0.58, 0.52), (0.58, 0.54, 0.46), ORANGE_POST)},
    7: {"name": "Dunes", "terrain": "flat", "surface": "sand", "props": ["cactus", "crate"], "night": False,
        "look": _look((0.28, 0.54, 0.90), (0.96, 0.88, 0.74), (0.94, 0.86, 0.72), 110, 700, 0.15,
                      (0.3, 0.85, 0.3), (1.0, 0.94, 0.82), (0.68, 0.62, 0.56),
                      (0.84, 0.70, 0.48), (0.88, 0.76, 0.54), (0.72, 0.54, 0.36), 0.5),
        "colors": _colors((0.36, 0.50, 0.26), (0.28, 0.42, 0.20), (0.50, 0.40, 0.28), (0.76, 0.58, 0.38), (0.86, 0.70, 0.48), WHITE_POST)},
    8: {"name": "Harbour", "terrain": "flat", "surface": "asphalt", "props": ["container", "crate"], "night": False,
        "look": _look((0.22, 0.46, 0.84), (0.80, 0.88, 0.95), (0.80, 0.88, 0.95), 90, 600, 0.55,
                      (-0.4, 0.7, 0.4), (1.0, 0.96, 0.90), (0.58, 0.64, 0.74),
                      (0.42, 0.54, 0.32), (0.56, 0.60, 0.40), (0.50, 0.50, 0.50), 0.5),
        "colors": _colors((0.26, 0.44, 0.24), (0.20, 0.36, 0.20), TRUNK, (0.50, 0.50, 0.52), (0.42, 0.54, 0.34), YELLOW_POST)},
    9: {"name": "Floodlit arena", "terrain": "flat", "surface": "asphalt", "props": ["lamp", "crate"], "night": True,
        "look": _look((0.03, 0.04, 0.10), (0.10, 0.12, 0.22), (0.06, 0.07, 0.13), 40, 320, 0.2,
                      (0.2, 0.7, 0.5), (0.50, 0.55, 0.78), (0.18, 0.20, 0.28),
                      (0.20, 0.32, 0.16), (0.28, 0.34, 0.20), (0.32, 0.30, 0.28), 0.3),
        "colors": _colors((0.12, 0.26, 0.14), (0.08, 0.20, 0.10), (0.30, 0.20, 0.12), (0.42, 0.42, 0.44), (0.16, 0.26, 0.16), WHITE_POST)},
    10: {"name": "Sunset stunt park", "terrain": "flat", "surface": "grass", "props": ["container", "boulder"],
         "night": False,
         "look": _look((0.32, 0.34, 0.62), (0.98, 0.62, 0.40), (0.95, 0.66, 0.46), 90, 600, 0.35,
                       (-0.7, 0.25, -0.4), (1.0, 0.72, 0.48), (0.60, 0.52, 0.52),
                       (0.48, 0.52, 0.26), (0.70, 0.60, 0.32), (0.56, 0.42, 0.30), 0.4),
        "colors": _colors((0.50, 0.52, 0.22), (0.42, 0.40, 0.18), TRUNK, (0.60, 0.50, 0.42), (0.70, 0.58, 0.30), RED_POST)},
}

# The timer-less drive crosses the whole world under the first level's sky.
FREE_DRIVE_THEME = CAREER_THEMES[1]


def surface_texture(surface):
    """(picture, metres a repeat) of a ground surface kind; grass for a kind without a picture of its own."""
    return SURFACE_TEXTURES.get(surface, SURFACE_TEXTURES["grass"])


ROAD_LINE = (0.93, 0.93, 0.88)
NIGHT_ROAD_LINE = (0.98, 0.98, 0.94)
YELLOW_CENTRE = (0.95, 0.76, 0.18)


def road_line_colours(theme):
    """(edge lines, centre line) colours of a theme's roads: white, with the yellow centre line of
    the dry lands' highways where the theme has "yellow_centre"."""
    edge = NIGHT_ROAD_LINE if theme["night"] else ROAD_LINE
    return edge, YELLOW_CENTRE if theme.get("yellow_centre") else edge


def land_surface(theme):
    """The picture kind of a theme's open land: its ground surface, grass where that is a paved one."""
    kind = theme["surface"]
    return "grass" if kind == "asphalt" else kind


def prop_color(theme, kind):
    """The sRGB colour (with alpha 1) a theme paints a kind of prop material (PROP_COLOR_KINDS)."""
    return tuple(theme["colors"][kind]) + (1,)
