"""The colours of the shipped skins.

Each skin has a palette of twelve named colours ("#rrggbb"), the keys that
the layout templates use, and a few more tones for the pictures that are
derived from it.
"""

from pictures import hex_colour, mix

PALETTE_KEYS = ("windowBack", "windowText", "panelBack", "panelText", "listBack", "listText", "selBack",
                "selText", "headerBack", "headerText", "mutedText", "accent")

SKINS = [
    {
        "name": "Daylight",
        "dark": False,
        "palette": {
            "windowBack": "#eceff3",
            "windowText": "#1e2833",
            "panelBack": "#f7f8fa",
            "panelText": "#27323d",
            "listBack": "#ffffff",
            "listText": "#1e2833",
            "selBack": "#2f6fde",
            "selText": "#ffffff",
            "headerBack": "#e1e6ed",
            "headerText": "#34414f",
            "mutedText": "#6a7683",
            "accent": "#2f6fde",
        },
    },
    {
        "name": "Nightfall",
        "dark": True,
        "palette": {
            "windowBack": "#1d232b",
            "windowText": "#e4e8ed",
            "panelBack": "#252c35",
            "panelText": "#dde2e8",
            "listBack": "#161b21",
            "listText": "#dde2e8",
            "selBack": "#1f8f86",
            "selText": "#ffffff",
            "headerBack": "#2c3440",
            "headerText": "#c6ced8",
            "mutedText": "#8793a0",
            "accent": "#35b8aa",
        },
    },
]


class Tones:
    """The palette as colour tuples, with the derived tones of the pictures."""

    def __init__(self, skin):
        palette = skin["palette"]
        for key in PALETTE_KEYS:
            setattr(self, key, hex_colour(palette[key]))
        self.dark = skin["dark"]
        white, black = (255, 255, 255), (0, 0, 0)
        if self.dark:
            self.buttonTop = mix(self.panelBack, white, 0.10)
            self.buttonBottom = mix(self.panelBack, white, 0.03)
            self.buttonHoverTop = mix(self.panelBack, white, 0.16)
            self.buttonHoverBottom = mix(self.panelBack, white, 0.08)
            self.buttonDownTop = mix(self.panelBack, black, 0.30)
            self.buttonDownBottom = mix(self.panelBack, black, 0.15)
            self.border = mix(self.panelBack, black, 0.45)
            self.borderLight = mix(self.panelBack, white, 0.20)
            self.shadow = (0, 0, 0, 90)
            self.frame = mix(self.windowBack, black, 0.45)
        else:
            self.buttonTop = white
            self.buttonBottom = mix(self.panelBack, black, 0.05)
            self.buttonHoverTop = white
            self.buttonHoverBottom = mix(self.panelBack, self.accent, 0.10)
            self.buttonDownTop = mix(self.panelBack, black, 0.12)
            self.buttonDownBottom = mix(self.panelBack, black, 0.05)
            self.border = mix(self.panelBack, black, 0.26)
            self.borderLight = white
            self.shadow = (20, 30, 45, 40)
            self.frame = (62, 70, 82)
        # Edges of input boxes, which sit on the darker list background.
        self.inputBorder = mix(self.panelBack, white, 0.24) if self.dark else self.border
        # Picture buttons are drawn on the platform's button face, which is
        # light whatever the skin: dark ink, with a light halo for dark faces.
        self.glyph = (52, 63, 77)
        self.glyphHalo = (255, 255, 255, 110)
        self.accentLight = mix(self.accent, white, 0.25)
        self.disabledText = mix(self.mutedText, self.panelBack, 0.35)
