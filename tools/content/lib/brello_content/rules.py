"""Facts about what the game's code reads, shared by the generators and the checker."""

# Localisation keys that the game's code looks up by name (screens add their own label keys).
CODE_KEYS = ["game_round", "speed_bonus", "question_feedback_1", "question_feedback_2", "question_feedback_3",
             "shop_earngems", "claimed", "new_character", "new_hat"]
# Keys whose text must carry these placeholders.
PLACEHOLDERS = {"game_round": ["{0}"], "shop_earngems": ["{0}"]}
LANGUAGES = ["en", "tr", "de", "fr", "es", "nl"]
LANGUAGE_CODES = ["en", "EN", "TR", "DE", "FR", "ES", "NL"]

SOUNDS = ["Button", "ButtonAlt", "Whoosh", "Win", "Lose", "WinTournament", "Splash", "Squish", "UFO", "Reward",
          "Unlock", "ChestRoom", "Tada"]
MUSIC = "Music"

CHARACTERS = ["Bean", "Bunny", "Bear", "Cat", "Fox", "Frog", "Penguin", "Panda", "Robot", "Alien", "Octopus",
              "Chick", "Pig", "Monkey", "Dino", "Ghost", "Mushroom", "Donut", "Burger", "Cactus", "Owl", "Shark",
              "Snowman", "Koala"]
HATS = ["None", "Crown", "Cap", "TopHat", "PartyCone", "WizardHat", "VikingHelmet", "ChefHat", "CowboyHat", "Beanie",
        "Headphones", "PropellerCap", "Halo", "Flower", "PirateHat", "BunnyEars", "SantaHat"]
MIN_MODELS = 20
BOTS = 6                 # bots of a match; the name list needs one more entry (the first is never drawn)
MIN_BOT_NAMES = 60

# How CREDITS.md names a licence text that ships beside it (the game's Credits reads the same pattern).
CREDITS_TEXT = r"`([A-Za-z0-9_-]+(?:/[A-Za-z0-9_.-]+)*\.txt)`"

PACKAGE = "brello_country_en.zip"
PACKAGE_MAX = 1048576
CONTINENTS = ["Europe", "Asia", "Africa", "North America", "South America", "Oceania"]   # the ones countries lie on
MIN_LEVEL_QUESTIONS = 7  # a level plays all its questions, one per round
MAX_LEVEL_QUESTIONS = 10
MIN_PACKAGE_COUNTRIES = 60
MAX_ANSWERS = 4          # the arena and the answer layouts have four slots at most

# Letters every font must have for the interface languages.
LETTERS = ("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
           "ÇçĞğİıÖöŞşÜüÂâÎîÛû"          # Turkish
           "ÄäßÖöÜü"                    # German
           "ÀàÂâÆæÇçÉéÈèÊêËëÎîÏïÔôŒœÙùÛûÜüŸÿ«»"   # French
           "ÁáÉéÍíÑñÓóÚúÜü¿¡"           # Spanish
           "ÉéËëÏïÓóÖöÜüÈè"             # Dutch
           ".,:;!?'\"-+()/%&€$…’“”–")
