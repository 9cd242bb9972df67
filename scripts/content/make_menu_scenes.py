#!/usr/bin/env python3
"""Writes the scenes around the levels into content/scenes/: "Splash", "MainMenu", the player
selection screen "PlayerSelection", the level select "CrazyLevelScene" and "Loading". Every
screen is laid out on a 1280x720 canvas for a landscape phone; buttons take touches, mouse
clicks and clicks by path.

Run from the repository root: python3 scripts/content/make_menu_scenes.py [--out DIR]
"""
import argparse
import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from scene_tools import Scene, comp, rect, ref  # noqa: E402

ROOT = HERE.parents[1]
OUT = ROOT / "content" / "scenes"

# Colours of the menus.
INK = [0.1, 0.1, 0.12, 1]
WHITE = [1, 1, 1, 1]
GOLD = [0.98, 0.76, 0.2, 1]
PINK = [0.93, 0.3, 0.5, 1]
BLUE = [0.25, 0.55, 0.95, 1]
GREEN = [0.3, 0.75, 0.4, 1]
GREY = [0.45, 0.47, 0.55, 1]
NIGHT = [0.09, 0.07, 0.2, 1]
PANEL = [0.13, 0.12, 0.28, 0.97]
DIM = [0, 0, 0, 0.6]

AD_MANAGER = dict(SdkKey="ssd-house-7f3a9c21", InterstitialAdUnitId="ssd-interstitial",
                  RewardedAdUnitId="ssd-rewarded", BannerAdUnitId="ssd-banner", MRecAdUnitId="ssd-mrec")
LEVEL_COUNT = 10  # story levels; one more entry is free roam


class Ui:
    """Helpers that lay out UI objects of one scene."""

    def __init__(self, scene):
        self.s = scene

    def canvas(self, name, order, active=True, enabled=True, extra=(), parent=0):
        return self.s.obj(name, parent, active=active,
                          components=[comp("Canvas", enabled=enabled, sortingOrder=order), *extra])

    def fill(self, name, parent, color, active=True, extra=()):
        """A full-size element of its parent."""
        return self.s.obj(name, parent, active=active, components=[
            comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0], anchoredPosition=[0, 0]),
            comp("Image", color=color), *extra])

    def panel(self, name, parent, size, at=(0, 0), color=PANEL, active=True, extra=(), sprite="", modal=False):
        """A box; a modal one takes every touch that misses its own controls while it is open,
        so the screen's buttons around it cannot be reached (a second panel over it, a reset
        under the free-coin offer)."""
        image = comp("Image", color=color, sprite=sprite) if sprite else comp("Image", color=color)
        box = self.s.obj(name, parent, active=active, components=[rect(size, at), image, *extra])
        if modal:
            # Its first child, so drawn (clear) under the box's own content and touched after it.
            self.s.obj("TouchBlocker", box, components=[rect((4000, 4000)), comp("Image", color=[0, 0, 0, 0])])
        return box

    def text(self, name, parent, value, at=(0, 0), size=(600, 60), font=28, color=WHITE, align="MiddleCenter",
             active=True):
        return self.s.obj(name, parent, active=active, components=[
            rect(size, at), comp("Text", text=value, fontSize=font, alignment=align, color=color)])

    def button(self, name, parent, label, bindings, at, size=(240, 72), color=GOLD, font=28, active=True,
               label_color=INK, sprite="", extra=()):
        image = comp("Image", color=color, sprite=sprite) if sprite else comp("Image", color=color)
        b = self.s.obj(name, parent, active=active,
                       components=[rect(size, at), image, comp("Button", onClick=bindings), *extra])
        if label:
            self.text("Label", b, label, size=size, font=font, color=label_color)
        return b

    def slider(self, name, parent, size, at, maximum, color=GOLD):
        bar = self.s.obj(name, parent, components=[rect(size, at), comp("Image", color=[0, 0, 0, 0.45])])
        fill = self.s.obj("Fill", bar, components=[
            comp("RectTransform", anchorMin=[0, 0], anchorMax=[0, 1], sizeDelta=[0, 0], anchoredPosition=[0, 0],
                 pivot=[0, 0.5]),
            comp("Image", color=color)])
        self.s.add_component(bar, comp("Slider", minValue=0, maxValue=maximum, interactable=False,
                                       fillRect=ref(fill)))
        return bar

    def filled_bar(self, name, parent, label, at, color):
        """A stat bar: a label and a horizontally filled image over a dark track."""
        self.text(f"{name}Label", parent, label, at=(at[0] - 170, at[1]), size=(140, 40), font=22, align="MiddleLeft")
        self.panel(f"{name}Track", parent, (260, 22), (at[0] + 60, at[1]), color=[0, 0, 0, 0.5])
        return self.s.obj(name, parent, components=[
            rect((260, 22), (at[0] + 60, at[1])),
            comp("Image", color=color, type="Filled", fillMethod="Horizontal", fillOrigin=0)])


def call(target, component, method, argument=None):
    b = {"target": ref(target), "component": component, "method": method}
    if argument is not None:
        b["argument"] = argument
    return b


def switch(target, on):
    return call(target, "ActiveSwitch", "SetActive", on)


def camera(s, position=(0, 1.6, -6), rotation=(8, 0, 0), tune=False):
    """The scene's camera; its audio source (the one the mute flag silences) plays the menu
    tune where `tune` is set."""
    music = dict(clip="menuTune", loop=True) if tune else dict(playOnAwake=False)
    return s.obj("MainCamera", tag="MainCamera", position=position, rotation=rotation,
                 components=[comp("Camera"), comp("AudioSource", **music)])


def services(s):
    """The run's ad manager and cross-promotion loader; they survive scene loads, and the ones of
    a later scene go at once."""
    s.obj("AdManager", components=[comp("AdSdkManager", **AD_MANAGER)])
    # No list address is shipped: the slots stay transparent until one is set here.
    s.obj("CrossPromo", components=[comp("CrossPromo", url="")])


def coin_bar(ui, parent, name, at):
    bar = ui.panel(name, parent, (230, 64), at, color=[0, 0, 0, 0.45])
    ui.panel("Coin", bar, (48, 48), (-80, 0), color=WHITE, sprite="coin")
    return ui.text("Balance", bar, "0", at=(25, 0), size=(150, 56), font=30, color=GOLD, align="MiddleLeft")


def free_coin_panels(ui, parent, controller, component, watch_method):
    """The free-coin panel and the confirmation of a watched video, shared by two screens."""
    free = ui.panel("FreeCoinsPanel", parent, (620, 380), active=False, extra=[comp("ActiveSwitch")],
                    modal=True)
    ui.text("Title", free, "FREE COINS", at=(0, 140), font=40, color=GOLD)
    ui.text("Offer", free, "Watch a video for 100 coins (3 a day).", at=(0, 70), size=(580, 60), font=26)
    score2 = ui.text("Balance", free, "0", at=(0, 15), size=(300, 50), font=30, color=GOLD)
    coin_button = ui.button("WatchButton", free, "WATCH", [call(controller, component, watch_method)], (0, -45))
    timer = ui.text("CoinsTimer", free, "", at=(0, -100), size=(300, 40), font=26, active=False)
    # Inside the box's foot (it ends 190 below its centre), clear of the menu's buttons under it.
    ui.button("Close", free, "CLOSE", [call(controller, component, "closefree")], (0, -148), size=(200, 56),
              color=GREY, label_color=WHITE)
    confirm = ui.panel("ConfirmPanel", parent, (520, 260), active=False, extra=[comp("ActiveSwitch")],
                       modal=True)
    ui.text("Paid", confirm, "Thanks for watching!", at=(0, 60), font=32)
    ui.text("Coins", confirm, "+100 coins", at=(0, 10), font=30, color=GOLD)
    ui.button("Ok", confirm, "OK", [switch(confirm, False)], (0, -70))
    return free, confirm, score2, coin_button, timer


# ---------------------------------------------------------------------------------------------
# Splash.

def splash():
    s = Scene()
    ui = Ui(s)
    camera(s)
    services(s)
    c = ui.canvas("SplashCanvas", 0)
    ui.fill("Background", c, NIGHT)
    ui.text("Title", c, "Stardom Street Days", at=(0, 80), size=(900, 90), font=64, color=WHITE)
    logo = s.obj("Logo", c, components=[rect((512, 96), (0, -40)),
                                        comp("Image", sprite="logo", type="Filled", fillMethod="Horizontal")])
    ui.text("Maker", c, "a Quillmoor game", at=(0, -150), size=(600, 50), font=26, color=[0.8, 0.8, 0.9, 1])
    s.obj("Splash", components=[comp("SplashScreen", splashLogo=ref(logo), loadlevel="MainMenu")])
    return s


# ---------------------------------------------------------------------------------------------
# Main menu.

def daily_reward_panel(s, ui, menu_canvas):
    root = s.obj("DailyReward", components=[comp("DairRewardSystemPrefb"), comp("DailyRewards"),
                                            comp("TimedRewards"), comp("TimedRewardPanel"), comp("RewardIntegration"),
                                            comp("AudioSource", playOnAwake=False)])
    # The day item that the panel copies once per day of the cycle.
    template = s.obj("DayTemplate", root, active=False, components=[
        rect((150, 190)), comp("Image", color=GREY), comp("DailyRewardItem")])
    day_text = ui.text("Day", template, "Day 1", at=(0, 70), size=(140, 40), font=24)
    reward_image = ui.panel("Picture", template, (70, 70), (0, 10), color=WHITE, sprite="coin")
    reward_text = ui.text("Amount", template, "100", at=(0, -50), size=(140, 40), font=24, color=GOLD)
    claimed = ui.panel("Claimed", template, (140, 40), (0, -80), color=[0.1, 0.45, 0.2, 0.95], active=False)
    ui.text("Mark", claimed, "CLAIMED", size=(140, 40), font=20)
    s.set_fields(template, "DailyRewardItem", textDay=ref(day_text), textReward=ref(reward_text),
                 imageReward=ref(reward_image), imageRewardBackground=ref(template), claimimage=ref(claimed),
                 showRewardName=False, colorClaim=PINK, colorNotYet=GREY, colorClaimed=[0.2, 0.5, 0.3, 1])

    canvas = ui.canvas("DailyRewardCanvas", 3, parent=root)
    ui.fill("Dim", canvas, DIM)
    window = ui.panel("Window", canvas, (1180, 640))
    ui.text("Title", window, "DAILY REWARD", at=(0, 280), font=44, color=GOLD)
    balance = coin_bar(ui, window, "Coins", (-440, 280))
    view = s.obj("Days", window, components=[rect((1120, 230), (0, 130)), comp("Image", color=[0, 0, 0, 0.3]),
                                             comp("ScrollRect", vertical=False)])
    content = s.obj("Content", view, components=[
        comp("RectTransform", anchorMin=[0, 0.5], anchorMax=[0, 0.5], pivot=[0, 0.5], sizeDelta=[1120, 210],
             anchoredPosition=[10, 0]),
        comp("GridLayoutGroup", cellSize=[150, 190], spacing=[10, 0], constraint="FixedRowCount", constraintCount=1,
             startAxis="Vertical", fitContent=True, padding={"left": 0, "right": 0, "top": 10, "bottom": 0})])
    s.set_fields(view, "ScrollRect", content=ref(content))
    time_due = ui.text("TimeDue", window, "", at=(0, -5), size=(900, 44), font=28)
    claim = ui.button("Claim", window, "CLAIM", [], (-140, -70), size=(240, 70))
    close_window = ui.button("CloseWindow", window, "CLOSE", [], (140, -70), size=(240, 70), color=GREY,
                             label_color=WHITE)
    hidden_close = ui.button("Close", window, "X", [], (560, 290), size=(60, 60), color=GREY, label_color=WHITE)

    # Timed gifts: three slots with their own waits.
    ui.text("GiftsTitle", window, "FREE GIFTS", at=(0, -135), size=(400, 40), font=28, color=GOLD)
    slot_buttons, slot_texts = [], []
    for i in range(3):
        b = ui.button(f"Gift{i + 1}", window, "", [call(root, "TimedRewardPanel", "ClaimReward", i)],
                      (-300 + 300 * i, -210), size=(260, 80), color=BLUE)
        slot_buttons.append(b)
        slot_texts.append(ui.text("Label", b, "", size=(260, 80), font=26))
    score_bar = ui.text("GiftBalance", window, "", at=(440, 280), size=(200, 50), font=26, color=GOLD, active=False)

    # The messages cover the whole line of the countdown under them and take every touch.
    message = ui.panel("RewardMessage", canvas, (600, 360), active=False, modal=True)
    image = s.obj("Picture", message, components=[rect((120, 120), (0, 70)), comp("Image", sprite="coin"),
                                                  comp("Animator", controller="reward_image")])
    message_text = ui.text("Message", message, "", at=(0, -30), font=34, color=GOLD)
    close_message = ui.button("Ok", message, "OK", [], (0, -120))

    timed_message = ui.panel("GiftMessage", canvas, (600, 300), active=False, modal=True)
    timed_image = ui.panel("Picture", timed_message, (100, 100), (0, 70), color=WHITE, sprite="chest")
    timed_text = ui.text("Message", timed_message, "", at=(0, -20), font=32, color=GOLD)
    ui.button("Ok", timed_message, "OK", [call(root, "TimedRewardPanel", "CloseMessage")], (0, -100))

    s.set_fields(root, "DairRewardSystemPrefb", MainCanvus=ref(menu_canvas), canvas=ref(canvas),
                 dailyRewardPrefab=ref(template), CoinClamSoud="coin", ScoreTxt=ref(balance), ChildPanel=ref(window),
                 panelReward=ref(message), textReward=ref(message_text), buttonCloseReward=ref(close_message),
                 imageReward=ref(image), buttonClaim=ref(claim), buttonClose=ref(hidden_close),
                 buttonCloseWindow=ref(close_window), textTimeDue=ref(time_due), dailyRewardsGroup=ref(content),
                 scrollRect=ref(view))
    s.set_fields(root, "TimedRewardPanel", panelReward=ref(timed_message), textReward=ref(timed_text),
                 imageRewardMessage=ref(timed_image), scoreBar=ref(score_bar),
                 slotButtons=[ref(b) for b in slot_buttons], slotTexts=[ref(t) for t in slot_texts])
    return canvas


def main_menu():
    s = Scene()
    ui = Ui(s)
    cam = camera(s, tune=True)
    services(s)
    controller = s.obj("MenuController", components=[comp("mainmenu"), comp("AudioSource", playOnAwake=False)])

    menu = ui.canvas("MenuCanvas", 0)
    ui.fill("Background", menu, NIGHT)
    ui.panel("Glow", menu, (1280, 260), (0, 230), color=[0.35, 0.12, 0.45, 0.5])
    ui.text("Title", menu, "STARDOM STREET DAYS", at=(0, 250), size=(1000, 90), font=64, color=WHITE)
    ui.text("Tagline", menu, "From the street to the stars", at=(0, 190), size=(800, 50), font=28,
            color=[0.85, 0.8, 1, 1])
    score = coin_bar(ui, menu, "Coins", (-500, 320))

    mm = "mainmenu"
    play = ui.button("PlayButton", menu, "PLAY", [call(controller, mm, "PlayLevel")], (0, 40), size=(360, 110),
                     color=PINK, font=48, label_color=WHITE)
    ui.button("DailyRewardButton", menu, "DAILY REWARD", [call(controller, mm, "showdailyreward")],
                      (-420, 40), size=(300, 80), color=GOLD)
    ui.button("FreeCoinsButton", menu, "FREE COINS", [call(controller, mm, "openfree")], (420, 40),
                     size=(300, 80), color=GREEN)
    shop_button = ui.button("ShopButton", menu, "SHOP", [], (-420, -70), size=(300, 80), color=BLUE,
                            label_color=WHITE)
    rate_button = ui.button("RateButton", menu, "RATE US", [], (420, -70), size=(300, 80), color=BLUE,
                            label_color=WHITE)
    reset = ui.button("ResetButton", menu, "RESET", [call(controller, mm, "openresetpannle")], (-150, -200),
                      size=(240, 70), color=GREY, label_color=WHITE)
    exit_button = ui.button("ExitButton", menu, "EXIT", [call(controller, mm, "Exitscreen")], (150, -200),
                            size=(240, 70), color=GREY, label_color=WHITE)
    share = s.obj("Share", components=[comp("sharetext")])
    ui.button("ShareButton", menu, "SHARE", [call(share, "sharetext", "shareText")], (-540, -300), size=(140, 60),
              color=GREY, label_color=WHITE, font=24)
    # The window's settings panel (window, sound volumes, key bindings) opens over the menu.
    settings = s.obj("Settings", components=[comp("SettingsMenu")])
    ui.button("SettingsButton", menu, "SETTINGS", [call(settings, "SettingsMenu", "Open")], (350, -300),
              size=(170, 60), color=GREY, label_color=WHITE, font=22)
    sound_button = ui.button("SoundButton", menu, "", [], (530, -300), size=(160, 60), color=GREY,
                             label_color=WHITE)
    sound_label = ui.text("Label", sound_button, "SOUND ON", size=(160, 60), font=22)
    sound = s.obj("SoundToggle", components=[comp("sound", Soundbutton=ref(sound_button), Maincam=ref(cam),
                                                  label=ref(sound_label))])
    s.set_fields(sound_button, "Button", onClick=[call(sound, "sound", "Mute")])
    # A cross-promotion slot: transparent and untappable until a promoted game's picture arrives.
    s.obj("PromoSlot", menu, components=[rect((320, 100), (0, -310)), comp("RawImage", color=[1, 1, 1, 0]),
                                         comp("Button", interactable=False), comp("CrossPromotionAd", adType=0)])
    notice = ui.panel("ShareNotice", menu, (520, 60), (0, -250), color=[0, 0, 0, 0.75], active=False)
    ui.text("Text", notice, "Share text copied to the clipboard", size=(520, 60), font=24)
    s.set_fields(share, "sharetext", notice=ref(notice))

    # Panels over the menu.
    free_panel, confirm, score2, coin_button, timer = free_coin_panels(ui, menu, controller, mm, "rewardedwatch")
    shop = ui.panel("Shop", menu, (700, 420), active=False, extra=[comp("ActiveSwitch")], modal=True)
    ui.text("Title", shop, "SHOP", at=(0, 160), font=44, color=GOLD)
    shop_score = ui.text("Balance", shop, "0", at=(0, 90), size=(300, 50), font=32, color=GOLD)
    ui.text("Hint", shop, "Buy players on the selection screen.", at=(0, 30), size=(640, 50), font=26)
    ui.button("Offers", shop, "OFFERS", [call(controller, mm, "openofferpanel")], (-140, -120), color=GREEN)
    ui.button("Close", shop, "CLOSE", [switch(shop, False)], (140, -120), color=GREY, label_color=WHITE)
    s.set_fields(shop_button, "Button", onClick=[switch(shop, True)])
    offer = ui.panel("OfferPanel", menu, (700, 420), active=False, modal=True)
    ui.text("Title", offer, "TODAY'S OFFER", at=(0, 150), font=44, color=GOLD)
    ui.text("Offer", offer, "Watch videos for free coins, three times a day.", at=(0, 50), size=(640, 80), font=26)
    ui.button("Back", offer, "BACK", [call(controller, mm, "BacktoShop")], (0, -130), color=GREY,
              label_color=WHITE)

    exit_screen = ui.panel("ExitScreen", menu, (620, 320), modal=True)
    ui.text("Ask", exit_screen, "Leave Stardom Street Days?", at=(0, 70), font=34)
    ui.button("Yes", exit_screen, "YES", [call(controller, mm, "Exit")], (-140, -70), color=PINK,
              label_color=WHITE)
    ui.button("No", exit_screen, "NO", [call(controller, mm, "noexit")], (140, -70))
    reset_screen = ui.panel("ResetScreen", menu, (660, 340), active=False, modal=True)
    ui.text("Ask", reset_screen, "Reset your progress and coins?", at=(0, 80), font=32)
    ui.text("Keep", reset_screen, "Your players and the free-coin timer stay.", at=(0, 25), size=(620, 40), font=22)
    ui.button("Yes", reset_screen, "RESET", [call(controller, mm, "Reset")], (-140, -80), color=PINK,
              label_color=WHITE)
    ui.button("No", reset_screen, "CANCEL", [call(controller, mm, "closeresetpannle")], (140, -80))

    rate = ui.panel("RateUsDialog", menu, (700, 400), active=False,
                    extra=[comp("ActiveSwitch"), comp("RateUsStarManager", mailto="feedback@quillmoor.games",
                                                      subject="Stardom Street Days feedback",
                                                      body="What can we make better?")], modal=True)
    ui.text("Ask", rate, "How do you like the game?", at=(0, 140), font=34)
    stars = [ui.button(f"Star{i + 1}", rate, "", [call(rate, "RateUsStarManager", "OnClicked", i)],
                       (-240 + 120 * i, 40), size=(96, 96), color=GOLD) for i in range(5)]
    rate_us = ui.button("RateUs", rate, "RATE US", [call(rate, "RateUsStarManager", "Rateus")], (-140, -90),
                        color=GREEN, active=False)
    write_us = ui.button("WriteUs", rate, "WRITE US", [call(rate, "RateUsStarManager", "SendEmail")], (-140, -90),
                         color=BLUE, label_color=WHITE, active=False)
    ui.button("Close", rate, "LATER", [switch(rate, False)], (140, -90), color=GREY, label_color=WHITE)
    s.set_fields(rate, "RateUsStarManager", stars=[ref(x) for x in stars], buttonRateUs=ref(rate_us),
                 buttonWriteUs=ref(write_us))
    s.set_fields(rate_button, "Button", onClick=[switch(rate, True)])

    daily_canvas = daily_reward_panel(s, ui, menu)

    # The decorative bar of the first menu of a run; it wakes once consent is given.
    bar_canvas = ui.canvas("LoadingBar", 4, active=False, enabled=False)
    ui.fill("Background", bar_canvas, NIGHT)
    ui.text("Title", bar_canvas, "Stardom Street Days", at=(0, 60), size=(900, 90), font=56)
    slider = ui.slider("Bar", bar_canvas, (700, 30), (0, -60), 100, color=PINK)
    s.add_component(bar_canvas, comp("loadinBarMainMenu", mainmenuCanvas=ref(menu), loadingCanvas=ref(bar_canvas),
                                     loadingSlider=ref(slider), loading_delay=1))

    consent = ui.canvas("PrivacyPolicy", 6)
    ui.fill("Background", consent, NIGHT)
    box = ui.panel("Box", consent, (900, 460))
    ui.text("Title", box, "YOUR PRIVACY", at=(0, 170), font=44, color=GOLD)
    ui.text("Text", box, "We show adverts and count how the game is played to make it better. "
                         "Tap ACCEPT to agree to our privacy policy.", at=(0, 40), size=(820, 160), font=28)
    ui.button("Accept", box, "ACCEPT", [call(consent, "PrivacyPolicy", "AcceptPolicy")], (-150, -150), color=GREEN)
    ui.button("Exit", box, "EXIT", [call(consent, "PrivacyPolicy", "Exit")], (150, -150), color=GREY,
              label_color=WHITE)
    s.add_component(consent, comp("PrivacyPolicy", LoadingCanvas=ref(bar_canvas)))

    s.set_fields(controller, mm, OfferPanel=ref(offer), shopp=ref(shop), ConfirmPanel=ref(confirm),
                 freepannel=ref(free_panel), coinstimer=ref(timer), CoinButton=ref(coin_button), ScoreTxt=ref(score),
                 score2=ref(score2), shopScrTxt=ref(shop_score), daiyreward=ref(daily_canvas),
                 exitscreen=ref(exit_screen), resetscreen=ref(reset_screen), sound_touch="click", Playbutton=ref(play),
                 Resetbutton=ref(reset), Exitbutton=ref(exit_button))
    return s


# ---------------------------------------------------------------------------------------------
# Player selection.

# The characters on show: the level's three player figures, each with the state it plays when
# it comes on show (content/animators/player_select.json).
MODELS = [("Ryan", "Player0", "Idle"), ("Leo", "Player1", "Dance"), ("Maya", "Player2", "Punch")]


def player_selection():
    s = Scene()
    ui = Ui(s)
    cam = camera(s, position=(-0.15, 1.3, -3.8), rotation=(8, 0, 0), tune=True)
    s.obj("Sun", components=[comp("Light", type="Directional", intensity=1.0)], rotation=(50, -30, 0))
    s.obj("Look", components=[comp("RenderEnvironment", skyColor=[0.16, 0.12, 0.32], ambientLight=[0.5, 0.5, 0.6])])
    s.obj("Stage", components=[comp("MeshRenderer", shape="Cylinder", color=[0.3, 0.25, 0.5, 1])],
          position=(-1.6, 0, 0), scale=(2.2, 0.2, 2.2))
    models_root = s.obj("Models")
    models = []
    for name, model, _ in MODELS:
        models.append(s.obj(name, models_root, position=(-1.6, 0.2, 0), rotation=(0, 180, 0),
                            components=[comp("CharacterModel", model=model),
                                        comp("Animator", controller="player_select")]))
    controller = s.obj("SelectionController", components=[comp("gameplay"), comp("AudioSource", playOnAwake=False)])
    g = "gameplay"

    main = ui.canvas("SelectionCanvas", 0)
    # Over the figure, clear of the advert banner at the top centre (320 x 50).
    ui.text("Title", main, "CHOOSE YOUR PLAYER", at=(-300, 265), size=(560, 60), font=40)
    score = coin_bar(ui, main, "Coins", (-500, 320))
    ui.button("Back", main, "MENU", [call(controller, g, "backmenu")], (560, 320), size=(150, 60), color=GREY,
              label_color=WHITE, font=24)
    ui.button("Previous", main, "<", [call(controller, g, "backteam")], (-560, 0), size=(90, 120), color=BLUE,
              label_color=WHITE, font=56)
    ui.button("Next", main, ">", [call(controller, g, "nextteam")], (-40, 0), size=(90, 120), color=BLUE,
              label_color=WHITE, font=56)
    card = ui.panel("Card", main, (560, 560), (330, -20))
    bars = {}
    for k, (name, label, color) in enumerate([("HealthFiller", "HEALTH", [0.9, 0.3, 0.3, 1]),
                                              ("SpeedFiller", "SPEED", [0.3, 0.8, 0.95, 1]),
                                              ("AttackFiller", "ATTACK", [0.95, 0.6, 0.2, 1]),
                                              ("DefenceFiller", "DEFENCE", [0.4, 0.85, 0.4, 1])]):
        bars[name] = ui.filled_bar(name, card, label, (0, 220 - 50 * k), color)
    prices = ui.panel("Prices", card, (300, 70), (0, 0), color=[0, 0, 0, 0.4])
    ui.panel("Coin", prices, (44, 44), (-110, 0), color=WHITE, sprite="coin")
    car_price = ui.text("Price", prices, "FREE", at=(20, 0), size=(220, 60), font=34, color=GOLD)
    lock = ui.panel("Lock", card, (500, 100), (0, -90), color=[0, 0, 0, 0.45], active=False)
    ui.panel("Padlock", lock, (70, 70), (-200, 0), color=WHITE, sprite="lock")
    player_level = ui.text("PlayerLevel", lock, "", at=(40, 0), size=(400, 90), font=22)
    buy = ui.button("Buy", card, "BUY", [call(controller, g, "bikeselect")], (0, -210), size=(260, 80),
                    color=GREEN, active=False)
    play = ui.button("Play", card, "PLAY", [call(controller, g, "playlevel")], (0, -210), size=(260, 80),
                     color=PINK, label_color=WHITE)
    ui.button("FreeCoins", main, "FREE COINS", [call(controller, g, "openfree")], (-300, -300), size=(260, 70),
              color=GOLD)
    free_panel, confirm, score2, coin_button, timer = free_coin_panels(ui, main, controller, g, "rewardedwatch")

    buy_canvas = ui.canvas("BuyCanvas", 2)
    ui.fill("Dim", buy_canvas, DIM)
    box = ui.panel("Box", buy_canvas, (620, 320))
    ui.text("Ask", box, "Buy this player?", at=(0, 80), font=38)
    ui.button("Yes", box, "BUY", [call(controller, g, "BUYCAR")], (-140, -70), color=GREEN)
    ui.button("No", box, "NO", [call(controller, g, "DNTBUYCAR")], (140, -70), color=GREY, label_color=WHITE)
    poor_canvas = ui.canvas("NotEnoughCoinsCanvas", 2)
    ui.fill("Dim", poor_canvas, DIM)
    box = ui.panel("Box", poor_canvas, (620, 320))
    ui.text("Tell", box, "Not enough coins!", at=(0, 90), font=38, color=GOLD)
    ui.text("Hint", box, "Finish levels or watch videos for coins.", at=(0, 30), size=(580, 50), font=24)
    ui.button("Ok", box, "OK", [call(controller, g, "OK")], (0, -80))
    notice_canvas = ui.canvas("NoticeCanvas", 2)
    ui.fill("Dim", notice_canvas, DIM)
    box = ui.panel("Box", notice_canvas, (620, 300))
    ui.text("Tell", box, "Coming soon!", at=(0, 60), font=38)
    ui.button("Ok", box, "OK", [call(controller, g, "PopUpOk")], (0, -70))

    s.set_fields(controller, g, freepannel=ref(free_panel), ConfirmPanel=ref(confirm), score2=ref(score2),
                 coinstimer=ref(timer), CoinButton=ref(coin_button), ScoreTxt=ref(score), shopScrTxt=ref(score2),
                 Maincam=ref(cam), bikes=[ref(m) for m in models], playerSelectAnimName=[m[2] for m in MODELS],
                 selectedSound=[None, None, None], prices=ref(prices), score=ref(score), carprice=ref(car_price),
                 buycar=ref(buy_canvas), maincanvas=ref(main), notEnoughscr=ref(poor_canvas), buy=ref(buy),
                 play=ref(play), sound_touch="click", notavail=ref(notice_canvas),
                 PlayerLevel=ref(player_level), Lock=ref(lock), **{k: ref(v) for k, v in bars.items()})
    return s


# ---------------------------------------------------------------------------------------------
# Level select.

def level_select():
    s = Scene()
    ui = Ui(s)
    cam = camera(s, tune=True)
    manager = s.obj("LevelSelect", components=[comp("CLManager"), comp("AudioSource", playOnAwake=False)])
    c = ui.canvas("LevelCanvas", 0)
    ui.fill("Background", c, [0.08, 0.1, 0.22, 1])
    # Clear of the advert banner at the top centre (320 x 50).
    ui.text("Title", c, "SELECT LEVEL", at=(0, 255), size=(800, 80), font=52, color=GOLD)
    ui.button("Back", c, "BACK", [call(manager, "CLManager", "Back")], (-540, 310), size=(160, 60), color=GREY,
              label_color=WHITE, font=24)
    container = s.obj("Levels", c, components=[
        rect((1120, 420), (0, -10)),
        comp("GridLayoutGroup", cellSize=[170, 170], spacing=[20, 30], constraint="FixedColumnCount",
             constraintCount=6, padding={"left": 0, "right": 0, "top": 20, "bottom": 0})])
    labels = []
    for i in range(LEVEL_COUNT + 1):
        name = "FreeRoam" if i == LEVEL_COUNT else f"Level{i + 1}"
        entry = s.obj(name, container, components=[
            rect((170, 170)), comp("Image", color=WHITE, sprite="lock"),
            comp("Button", onClick=[call(manager, "CLManager", "setLevel", i)])])
        label = "FREE\nROAM" if i == LEVEL_COUNT else str(i + 1)
        labels.append(ui.text("Number", entry, label, size=(170, 170), font=30 if i == LEVEL_COUNT else 64))
    ui.text("Hint", c, "Finish a level to open the next one.", at=(0, -300), size=(800, 50), font=26,
            color=[0.8, 0.8, 0.9, 1])
    s.set_fields(manager, "CLManager", Maincam=ref(cam), lvlTxt=[ref(t) for t in labels],
                 levelIcons=["level_open"] * LEVEL_COUNT + ["level_free"], container=ref(container),
                 lockImage="lock", soundTouch="click")
    return s


# ---------------------------------------------------------------------------------------------
# Loading.

def loading():
    s = Scene()
    ui = Ui(s)
    c = ui.canvas("LoadingCanvas", 20)
    screen = s.obj("LoadingScreen", c, components=[
        comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], sizeDelta=[0, 0], anchoredPosition=[0, 0])])
    background = ui.fill("Background", screen, WHITE)
    s.set_fields(background, "Image", sprite="loading_first")
    ui.text("Title", screen, "LOADING...", at=(0, 60), size=(800, 90), font=60)
    ui.text("Tip", screen, "Tip: push the joystick all the way to sprint.", at=(0, -140), size=(900, 50), font=26)
    bar = ui.slider("Progress", screen, (800, 32), (0, -60), 1, color=GOLD)
    s.obj("Loader", components=[comp("loadingscene", loadobj=ref(screen), progressSlider=ref(bar),
                                     loadingSecondImage="loading_second", panel=ref(background))])
    return s


SCENES = {"Splash": splash, "MainMenu": main_menu, "PlayerSelection": player_selection,
          "CrazyLevelScene": level_select, "Loading": loading}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", type=pathlib.Path, default=OUT, help="folder of the scene files")
    out = parser.parse_args().out
    for name, build in SCENES.items():
        build().write(out / f"{name}.json")
    print(f"wrote {', '.join(SCENES)} to {out}")


if __name__ == "__main__":
    main()
