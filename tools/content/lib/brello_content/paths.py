"""Where things live: the repository, the assets folder, the tool's own data and npm sources."""
import os

TOOL_DIR = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
REPO = os.path.dirname(os.path.dirname(TOOL_DIR))
ASSETS = os.path.join(REPO, "assets")
DATA = os.path.join(TOOL_DIR, "data")
NODE = os.path.join(TOOL_DIR, "node_modules")


def node(*parts):
    path = os.path.join(NODE, *parts)
    if not os.path.exists(path):
        raise SystemExit(f"Missing npm source '{path}': run tools/content/install first.")
    return path


def asset(*parts):
    return os.path.join(ASSETS, *parts)


def ensure_dir(path):
    os.makedirs(path, exist_ok=True)
    return path
