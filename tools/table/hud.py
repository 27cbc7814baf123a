"""The HUD layer (menu widgets, back buttons, logos, ball icons, text boxes, input box), the score
display, the text renderer and the screen camera. Widgets stand in front of the HUD camera on the
"hud" layer; their animators and captions come with the widgets themselves."""

from design import LAYER_DISPLAY, LAYER_HUD, LAYER_SCREEN, LAYER_TEXT, box, speaker, texts, visual
from design import box as box_mesh
from design import quad as quad_mesh
from scene_model import Node

BUTTON, NON_CLICKABLE, LABEL = 0, 1, 2
FREE_TEXT = 0

# object name -> (MenuButton.ID, MenuButton.TYPE, MenuButton.TEXT)
MENU_BUTTONS = {
    "menuButtonPlay": (1, BUTTON, 1), "menuButtonSettings": (2, BUTTON, 2), "menuButtonResume": (3, BUTTON, 3),
    "menuButtonTutorial": (4, BUTTON, 4), "menuButtonHighscores": (5, BUTTON, 5),
    "menuButtonHighscoresRetry": (6, BUTTON, 20), "menuButtonHighscoresRefresh": (7, BUTTON, 21),
    "menuButtonHighscoresOk": (8, BUTTON, 22), "menuButtonPrivacyPolicyAgree": (26, BUTTON, 8),
    "menuButtonPrivacyPolicyDisagree": (27, BUTTON, 9), "menuButtonAbout": (9, BUTTON, 6),
    "menuButtonQuitAppYes": (12, BUTTON, 8), "menuButtonQuitAppNo": (13, BUTTON, 9),
    "menuButtonDeleteSavedGameYes": (10, BUTTON, 8), "menuButtonDeleteSavedGameNo": (11, BUTTON, 9),
    "menuButtonContinueGame": (14, BUTTON, 3), "menuButtonExitGame": (15, BUTTON, 7),
    "menuButtonLanguage": (16, BUTTON, 10), "menuButtonGraphics": (19, BUTTON, 11),
    "menuButtonSound": (20, BUTTON, 12), "menuButtonPrivacyPolicy": (28, BUTTON, 27),
    "menuButtonPrivacyPolicyYes": (29, BUTTON, 28), "menuButtonPrivacyPolicyNo": (30, BUTTON, 29),
    "menuButtonLangEN": (17, BUTTON, 13), "menuButtonLangPL": (18, BUTTON, 14),
    "menuLabelMusicVolume": (0, LABEL, 15), "menuLabelSFXVolume": (0, LABEL, 16),
    "menuButtonMusicVolume": (0, NON_CLICKABLE, FREE_TEXT), "menuButtonSFXVolume": (0, NON_CLICKABLE, FREE_TEXT),
    "menuLabelGraphicsQuality": (0, LABEL, 17), "menuButtonGraphicsQuality": (0, NON_CLICKABLE, FREE_TEXT),
    "menuLabelGraphicsResolution": (0, LABEL, 18),
    "menuButtonGraphicsResolution": (0, NON_CLICKABLE, FREE_TEXT),
    "menuLabelGraphicsFPS": (0, LABEL, FREE_TEXT), "menuLabelGraphicsFrameRate": (0, LABEL, 19),
    "menuButtonGraphicsFrameRate": (0, NON_CLICKABLE, FREE_TEXT),
}
# Value fields carry a plus and a minus round button: (RoundButton.ID up, down).
ROUND_BUTTONS = {"menuButtonMusicVolume": (1, 2), "menuButtonSFXVolume": (3, 4),
                 "menuButtonGraphicsQuality": (5, 6), "menuButtonGraphicsResolution": (7, 8),
                 "menuButtonGraphicsFrameRate": (9, 10)}
# Where each button stands on its screen: rows of the menu column below the title and the logos (0 at
# 0.2 units above the centre, 0.32 apart), or "low1"/"low2" below the big text box for the screens
# that show it.
ROW_Y = {"low1": -1.4, "low2": -1.7}  # the lower keeps clear of a landscape screen's bottom edge (1.9)
MENU_ROWS = {
    "menuButtonPlay": 0, "menuButtonSettings": 1, "menuButtonResume": 2, "menuButtonTutorial": 3,
    "menuButtonHighscores": 4, "menuButtonAbout": 5,
    "menuButtonHighscoresRetry": "low1", "menuButtonHighscoresRefresh": "low1", "menuButtonHighscoresOk": "low1",
    "menuButtonPrivacyPolicyAgree": "low1", "menuButtonPrivacyPolicyDisagree": "low2",
    "menuButtonDeleteSavedGameYes": "low1", "menuButtonDeleteSavedGameNo": "low2",
    "menuButtonPrivacyPolicyYes": "low1", "menuButtonPrivacyPolicyNo": "low2",
    "menuButtonQuitAppYes": 1, "menuButtonQuitAppNo": 2, "menuButtonContinueGame": 1, "menuButtonExitGame": 2,
    "menuButtonLanguage": 0, "menuButtonGraphics": 1, "menuButtonSound": 2, "menuButtonPrivacyPolicy": 3,
    "menuButtonLangEN": 1, "menuButtonLangPL": 2,
    "menuLabelMusicVolume": 0, "menuButtonMusicVolume": 1, "menuLabelSFXVolume": 2, "menuButtonSFXVolume": 3,
    "menuLabelGraphicsQuality": 0, "menuButtonGraphicsQuality": 1, "menuLabelGraphicsResolution": 2,
    "menuButtonGraphicsResolution": 3, "menuLabelGraphicsFPS": 4, "menuLabelGraphicsFrameRate": 5,
    "menuButtonGraphicsFrameRate": 6,
}


def row_y(name):
    row = MENU_ROWS[name]
    return ROW_Y[row] if isinstance(row, str) else 0.2 - 0.32 * row


BACK_BUTTONS = {"backButtonQuitApp": 1, "backButtonCloseAbout": 2, "backButtonCloseTutorial": 3,
                "backButtonCloseSettings": 5, "backButtonCloseLangSettings": 6,
                "backButtonCloseSoundSettings": 7, "backButtonCloseGraphicsSettings": 8,
                "backButtonClosePrivacyPolicy": 12, "backButtonCloseHighscores": 9, "backButtonPauseGame": 4}
# The icon each back button shows; the rest show the back arrow.
BACK_ICONS = {"backButtonPauseGame": "hudIconPause", "backButtonQuitApp": "hudIconQuit"}
HUD_SOUNDS = ["engineSpeaker", "buttonPressedSpeaker", "menuMusicSpeaker", "buttonBackSpeaker",
              "crowdDisappointedSpeaker", "crowdHappySpeaker", "soundVolumeSpeaker"]
HUD_DEPTH = 5.0
BACK_BUTTON = 0.3  # the back buttons' size (a fingertip on a phone), units
BALL_ICON, BALL_ICON_PITCH = 0.2, 0.22  # the balls-left icons' size and spacing, units
# The HUD camera always sees at least this much of the widget plane (half width, half height), so no
# widget is cut off on a tall phone, a tablet or a desktop window.
HUD_VIEW = [1.3, 1.9]
DISPLAY_Y = 1.3
DISPLAY_SIZE = [2.4, 0.6]
DISPLAY_DOTS = [144, 36]
TEXT_PANEL_CHARACTER = 0.09  # the text panels' capital height, units
TEXT_SPACE = 10.0  # text units per panel unit in the panels' text and camera frame
TEXT_PANEL_BACKGROUND = (0.0, 0.0, 0.0, 0.84)  # behind their text; the table shows through faintly
# Where the display's message slot rests in the panel's frame (its animator's clips move it from here).
DISPLAY_TEXT_POSITION = [0.0, 0.0, -0.6]
# The HUD stands far above the table so that its colliders and the table's never meet.
HUD_ORIGIN = [0.0, 50.0, 0.0]


# Widget classes that animate through an animator of their class (tools/anim/make_widget_anims.py).
WIDGET_ANIMATORS = {"MenuButton": "menuButton", "BackButton": "backButton", "RoundButton": "roundButton",
                    "MenuTitle": "menuTitle", "MenuLogo": "menuLogo", "BallIcon": "ballIcon"}


def widget(parent, name, position, size, kind, material, **fields):
    """A HUD widget: a flat face towards the HUD camera (a box's thin sides would show its texture
    squeezed into lines), and a box collider the touches' rays hit."""
    node = parent.child(name, position, layer=LAYER_HUD)
    visual(node, quad_mesh(size[0], size[1]), material)
    node.comp("BoxCollider", size=list(size))
    node.comp(kind, **fields)
    if kind in WIDGET_ANIMATORS:
        node.comp("Animator", controller="anim/hud/%s.json" % WIDGET_ANIMATORS[kind])
    return node


def text_panel(parent, name, position, size, depth, padding):
    """A scrolling text panel: its scroll lays the text out on the child "text" and films it with the
    child "camera" into the panel's texture. Each panel's pair stands at its own depth behind the
    panel, and the camera's clip range holds only its own text. The text wraps padding in from the
    panel's sides, and a long text rests padding in from its top and bottom; the camera films the
    whole panel, so the text keeps the panel's scale."""
    node = widget(parent, name, position, size, "TextBox", "hudPanel", characterSize=1.0)
    # The text and its camera work in text units, TEXT_SPACE to a panel unit: the automatic scroll (one
    # text unit a second) then moves about a line in 1.5 s, and a drag (ten text units per panel unit)
    # moves the text with the finger.
    node.comp("Scroll", font="body", maxWidth=TEXT_SPACE * (size[0] - 2 * padding), padding=TEXT_SPACE * padding,
              characterSize=TEXT_SPACE * TEXT_PANEL_CHARACTER)
    texts(node)
    cam = node.child("camera", [0.0, 0.0, depth - 1.0], layer=LAYER_TEXT)
    # The camera's clear colour is what the panel shows behind the text (its texture replaces the
    # material's colour): dark enough that the busy table does not compete with the letters.
    cam.comp("Camera", orthographic=True, orthographicSize=size[1] / 2, nearClipPlane=0.5, farClipPlane=1.5,
             clearFlags="solidColor", backgroundColor=list(TEXT_PANEL_BACKGROUND), enabled=False,
             cullingLayers=[LAYER_TEXT])
    node.child("text", [0.0, 0.0, depth], layer=LAYER_TEXT)
    return node


def build_hud(m, clips):
    hud = Node("HUD", HUD_ORIGIN, layer=LAYER_HUD)
    hud.comp("Hud", viewHalfWidth=HUD_VIEW[0], viewHalfHeight=HUD_VIEW[1])
    texts(hud)
    cam = hud.child("hudCamera", [0.0, 0.0, 0.0], layer=LAYER_HUD)
    cam.comp("Camera", fieldOfView=40.0, nearClipPlane=0.1, farClipPlane=20.0, depth=2, clearFlags="depth",
             cullingLayers=[LAYER_HUD])
    title = widget(hud, "menuTitle", [0.0, 1.55, HUD_DEPTH], [2.4, 0.35, 0.02], "MenuTitle", m["hudTitle"])
    texts(title)
    widget(hud, "korvaneLogoAnchor", [0.0, 1.05, HUD_DEPTH], [2.4, 0.55, 0.02], "MenuLogo", m["hudLogoKorvane"])
    widget(hud, "pinballLogoAnchor", [0.0, 0.55, HUD_DEPTH], [1.6, 0.25, 0.02], "MenuLogo", m["hudLogoPinball"])
    company = hud.child("companyLogoAnchor", [-1.4, -1.4, HUD_DEPTH], layer=LAYER_HUD)
    widget(company, "companyLogo", [0.0, 0.0, 0.0], [0.6, 0.3, 0.02], "MenuLogo", m["hudLogoCompany"])
    for name, (bid, btype, text) in MENU_BUTTONS.items():
        y = row_y(name)
        button = widget(hud, name, [0.0, y, HUD_DEPTH], [1.8, 0.26, 0.02], "MenuButton", m["hudButton"],
                        id=bid, buttonType=btype, text=text)
        texts(button)
        if name in ROUND_BUTTONS:
            up, down = ROUND_BUTTONS[name]
            for anchor, rid, x, icon in (("buttonPlusAnchor", up, 1.1, "hudIconPlus"),
                                         ("buttonMinusAnchor", down, -1.1, "hudIconMinus")):
                a = button.child(anchor, [x, 0.0, 0.0], layer=LAYER_HUD)
                widget(a, anchor.replace("Anchor", ""), [0.0, 0.0, 0.0], [0.26, 0.26, 0.02], "RoundButton",
                       m[icon], id=rid)
    back = hud.child("backButtonAnchor", [1.5, 1.5, HUD_DEPTH], layer=LAYER_HUD)
    for name, bid in BACK_BUTTONS.items():
        icon = m[BACK_ICONS.get(name, "hudIconBack")]
        widget(back, name, [0.0, 0.0, 0.0], [BACK_BUTTON, BACK_BUTTON, 0.02], "BackButton", icon, id=bid,
               pressOnFocusLost=(name == "backButtonPauseGame"))
    # The logos stay in on the screens that show the big panel, so it fills the space between the
    # pinball badge and the low button rows and covers neither.
    text_panel(hud, "bigTextBox", [0.0, -0.43, HUD_DEPTH], [2.4, 1.62, 0.02], 10.0, 0.12)
    text_panel(hud, "smallTextBox", [0.0, -1.45, HUD_DEPTH], [2.4, 0.6, 0.02], 20.0, 0.08)
    icons = hud.child("ballIconsAnchor", [-1.5, 1.5, HUD_DEPTH], layer=LAYER_HUD)
    # The layout puts the anchor on the screen's top-left corner, the margin in; the row hangs right of
    # it, the first ball's outer edge on the margin, and level with the back button's centre.
    for i in range(4):
        a = icons.child("ballIcon%dAnchor" % i, [BALL_ICON / 2 + BALL_ICON_PITCH * i, -BACK_BUTTON / 2, 0.0],
                        layer=LAYER_HUD)
        widget(a, "ballIcon%d" % i, [0.0, 0.0, 0.0], [BALL_ICON, BALL_ICON, 0.02], "BallIcon", m["hudBallIcon"])
    build_input_box(hud.child("Canvas", layer=LAYER_HUD))
    for name in HUD_SOUNDS:
        speaker(hud, name, clips, "hud")
    return hud


def label(parent, name, position, size, font="display", color=(1.0, 1.0, 1.0, 1.0), anchor=4, width=0.0):
    """A 3D text mesh the HUD camera films directly (the nickname dialog's labels)."""
    node = parent.child(name, position, layer=LAYER_HUD)
    node.comp("TextMesh", font=font, fontSize=48, characterSize=size, anchor=anchor, color=list(color),
              maxWidth=width)
    return node


def build_input_box(canvas):
    """The nickname dialog: a panel with its title, message, field (typed text and placeholder),
    error line and OK and Cancel buttons, in front of every other widget. Its panel, field and buttons
    are opaque, so they are drawn before the blended labels on them."""
    box = canvas.child("InputBox", [0.0, 0.2, HUD_DEPTH - 0.6], layer=LAYER_HUD)
    visual(box, box_mesh([2.2, 1.75, 0.02]), "hudDialog")
    box.comp("InputBox")
    label(box, "Title", [0.0, 0.62, -0.02], 0.17, font="title")
    label(box, "Message", [0.0, 0.33, -0.02], 0.15, color=(1.0, 0.85, 0.1, 1.0))
    field = box.child("InputField", [0.0, 0.0, -0.02], layer=LAYER_HUD)
    visual(field, box_mesh([1.9, 0.28, 0.01]), "hudField")
    field.comp("BoxCollider", size=[1.9, 0.28, 0.01])
    label(field, "Text", [-0.88, 0.0, -0.01], 0.13, font="body", anchor=3)
    label(field, "Placeholder", [-0.88, 0.0, -0.01], 0.13, font="body", color=(0.6, 0.6, 0.6, 1.0), anchor=3)
    label(box, "Error", [0.0, -0.3, -0.02], 0.1, font="body", color=(1.0, 0.35, 0.3, 1.0), width=2.0)
    for name, x in (("OkButton", 0.5), ("CancelButton", -0.5)):
        button = box.child(name, [x, -0.62, -0.02], layer=LAYER_HUD)
        visual(button, box_mesh([0.9, 0.28, 0.01]), "hudDialogButton")
        button.comp("BoxCollider", size=[0.9, 0.28, 0.01])
        label(button, "Text", [0.0, 0.0, -0.01], 0.13)


def build_display(m):
    """The backbox score panel, a HUD widget found from the root as "/display". Its score counter and
    message slots stand on a private layer in front of it; its own camera films them into the dots."""
    display = Node("display", [HUD_ORIGIN[0], HUD_ORIGIN[1] + DISPLAY_Y, HUD_DEPTH], layer=LAYER_HUD)
    visual(display, box([DISPLAY_SIZE[0], DISPLAY_SIZE[1], 0.02]), m["hudDisplay"])
    display.comp("BoxCollider", size=[DISPLAY_SIZE[0], DISPLAY_SIZE[1], 0.02])
    display.comp("Display", dotColumns=DISPLAY_DOTS[0], dotRows=DISPLAY_DOTS[1])
    display.comp("Animator", controller="anim/hud/display.json")
    inner = [DISPLAY_SIZE[0] - 0.1, DISPLAY_SIZE[1] - 0.06]
    counter = display.child("scoreCounter", [0.0, 0.0, -0.5], layer=LAYER_DISPLAY)
    visual(counter, quad_mesh(inner[0], inner[1]), m["hudDisplay"])
    counter.comp("ScoreCounter")
    text = display.child("displayText", DISPLAY_TEXT_POSITION, layer=LAYER_DISPLAY)
    visual(text, quad_mesh(inner[0], inner[1]), m["hudDisplay"])
    text.comp("DisplayText")
    text.comp("Animator", controller="anim/hud/displayText.json")
    cam = display.child("displayCamera", [0.0, 0.0, -1.0], layer=LAYER_DISPLAY)
    cam.comp("Camera", orthographic=True, orthographicSize=DISPLAY_SIZE[1] / 2, nearClipPlane=0.05,
             farClipPlane=2.0, clearFlags="solidColor", backgroundColor=[0.0, 0.0, 0.0, 1.0], enabled=False,
             cullingLayers=[LAYER_DISPLAY])
    return display


def build_text_renderer():
    """The private painter of every caption: a camera one unit tall filming a text mesh and its eight
    outline copies, on a layer no other camera sees. The main text sits nearer the camera, so it is
    drawn over the outline."""
    renderer = Node("TextRenderer", [0.0, -40.0, 0.0], layer=LAYER_TEXT)
    renderer.comp("TextRenderer")
    cam = renderer.child("camera", [0.0, 0.0, -2.0], layer=LAYER_TEXT)
    cam.comp("Camera", orthographic=True, orthographicSize=0.5, nearClipPlane=0.1, farClipPlane=10.0,
             clearFlags="solidColor", backgroundColor=[0.0, 0.0, 0.0, 0.0], enabled=False,
             cullingLayers=[LAYER_TEXT])
    for name in ("text", "textOutlineTL", "textOutlineTM", "textOutlineTR", "textOutlineCL", "textOutlineCR",
                 "textOutlineBL", "textOutlineBM", "textOutlineBR"):
        child = renderer.child(name, [0.0, 0.0, -0.01 if name == "text" else 0.0], layer=LAYER_TEXT)
        child.comp("TextMesh", font="display", fontSize=48, characterSize=0.5, anchor=4)
    return renderer


def build_screen_camera(m):
    screen_camera = Node("Screen Camera", [0.0, 100.0, 0.0], layer=LAYER_SCREEN)
    screen_camera.comp("Camera", orthographic=True, orthographicSize=1.0, nearClipPlane=0.1, farClipPlane=10.0,
                       depth=1, clearFlags="solidColor", backgroundColor=[0.0, 0.0, 0.0, 1.0],
                       cullingLayers=[LAYER_SCREEN])
    screen_camera.comp("ScreenCamera")
    quad = screen_camera.child("screen", [0.0, 0.0, 1.0], layer=LAYER_SCREEN)
    visual(quad, quad_mesh(2.0, 2.0), m["screen"])
    return screen_camera
