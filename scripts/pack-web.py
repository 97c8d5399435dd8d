#!/usr/bin/env python3
"""Packs the linked browser edition into the files a server hands out: the assets and levels in
two packages (what the menus and chapter 1 need, then the sound and the later chapters'
backgrounds, fetched in the background), the images reduced to palettes where that keeps them
close to the original (pngquant's quality 70 and up; others stay as they are), every file named
by a hash of its content, precompressed .br and .gz copies, the page, its web app manifest and
its service worker naming exactly these files.

Usage: pack-web.py BUILD_DIR ASSET_DIR LEVEL_DIR PAGE_DIR ICON_DIR
BUILD_DIR holds orchardale.js and orchardale.wasm as the link left them; the packed files are
written beside them (older packed files are removed)."""
import concurrent.futures
import gzip
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys

# What arrives after the game has started: the sound (the two music tracks and the effects; the
# browser makes no sound before the first touch anyway) and the backgrounds of chapters 2 and
# later (chapter 1 plays on scene0.jpg).
LATER = [re.compile(r"^/assets/music/.*\.mp3$"), re.compile(r"^/assets/scene([1-9]|1[0-9])\.jpg$"),
         re.compile(r"^/levels/data([2-9]|\d\d+)/")]
# The loading art the page shows before the game runs, as the game's own preload scene lays it out;
# the page hands the same files to the game, so they are not in the package.
LOADING_ART = ["loading.jpg", "loading_text.png", "loading_back.png", "loading_bar.png"]
# What the home scene needs, the first package (the rest of the menus and chapter 1 come second):
# the preload scene's sheets in the order it loads them, each page image before its sheet (a sheet
# is there whole once its file is), and the home scene's own pictures and particles.
SHEETS = ["Orchardale-tilex-elements", "Orchardale-tilex-border", "Orchardale-tilex-barrier",
          "csb_effect1/effect", "Orchardale-tilex-chp", "Orchardale-tilex-gamescene"]
HOME_FILES = ["sp_bright.png", "particle_home_star.plist", "fx_star.png"]
ICON_SIZES = [192, 512]
HASHED = re.compile(r"^(orchardale(-page|-home|-core|-later)?|loading(_text|_back|_bar)?|icon-\d+)"
                    r"\.[0-9a-f]{10}\.[a-z]+(\.br|\.gz)?$")
PACK_MAGIC = b"ORCHPAK1"


def digest(data):
    return hashlib.sha256(data).hexdigest()[:10]


class Quantizer:
    """Reduces RGBA images to palettes with pngquant (kept where it would not do or would not
    help), then stores the larger ones in fewer bytes with zopflipng (the same pixels), caching
    the results by the input's hash."""

    def __init__(self, cache):
        self.cache = cache
        self.tool = shutil.which("pngquant")
        os.makedirs(cache, exist_ok=True)
        if not self.tool:
            print("pack-web: no pngquant; images are packed as they are", file=sys.stderr)

    def __call__(self, data):
        if not data.startswith(b"\x89PNG"):
            return data
        out = self.quantize(data) if self.tool else data
        if len(out) > 20000 and shutil.which("zopflipng"):
            out = self.recompress(out)
        return out

    def quantize(self, data):
        key = os.path.join(self.cache, hashlib.sha256(data).hexdigest() + ".png")
        if not os.path.exists(key):
            r = subprocess.run([self.tool, "--quality=70-100", "--speed=3", "--strip", "-"],
                               input=data, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            out = r.stdout if r.returncode == 0 and r.stdout else data
            with open(key + ".tmp", "wb") as f:
                f.write(out if len(out) < len(data) else data)
            os.replace(key + ".tmp", key)
        with open(key, "rb") as f:
            return f.read()


    def recompress(self, data):
        """The same pixels in fewer bytes (zopflipng), for the large images."""
        key = os.path.join(self.cache, hashlib.sha256(data).hexdigest() + ".z.png")
        if not os.path.exists(key):
            src = key + ".in.png"
            with open(src, "wb") as f:
                f.write(data)
            r = subprocess.run(["zopflipng", "-y", "--iterations=5", src, key + ".tmp.png"],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            os.remove(src)
            ok = r.returncode == 0 and os.path.exists(key + ".tmp.png")
            if ok and os.path.getsize(key + ".tmp.png") < len(data):
                os.replace(key + ".tmp.png", key)
            else:
                if ok:
                    os.remove(key + ".tmp.png")
                with open(key, "wb") as f:
                    f.write(data)
        with open(key, "rb") as f:
            return f.read()


def walk(root, mount):
    for base, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            full = os.path.join(base, name)
            yield mount + "/" + os.path.relpath(full, root).replace(os.sep, "/"), full


def package(entries):
    """One package: magic, the length of a JSON index, the index ([path, size] in order), the
    bytes of every file one after another."""
    index = json.dumps([[p, len(d)] for p, d in entries], separators=(",", ":")).encode()
    return PACK_MAGIC + struct.pack("<I", len(index)) + index + b"".join(d for _, d in entries)


def compressed(data, path):
    """Writes path.br and path.gz where they are smaller by a twentieth; returns their sizes."""
    sizes = {}
    brotli = shutil.which("brotli")
    if brotli:
        br = subprocess.run([brotli, "-c", "-q", "11", "-"], input=data, stdout=subprocess.PIPE,
                            check=True).stdout
        if len(br) < 0.95 * len(data):
            with open(path + ".br", "wb") as f:
                f.write(br)
            sizes["br"] = len(br)
    gz = gzip.compress(data, 9, mtime=0)
    if len(gz) < 0.95 * len(data):
        with open(path + ".gz", "wb") as f:
            f.write(gz)
        sizes["gzip"] = len(gz)
    return sizes


def download_phases(report):
    """Bytes as sent (the smallest encoding) before the home scene, before chapter 1 plays (all
    that, and the second package), and in the background (the later package); the icons, the
    manifest and the worker come when the browser asks for them."""
    def wire(v):
        return min(x for k, x in v.items() if k != "name")
    home = sum(wire(v) for k, v in report.items()
               if k not in ("core", "later", "manifest", "orchardale-sw.js")
               and not k.startswith("icon"))
    return {"home": home, "chapter1": home + wire(report["core"]),
            "later": wire(report["later"])}


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    build, assets, levels, page_dir, icons = sys.argv[1:]
    quantize = Quantizer(os.path.join(build, "pack-cache"))

    # The packages.
    files = list(walk(assets, "/assets")) + list(walk(levels, "/levels"))
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        datas = list(pool.map(lambda f: quantize(open(f[1], "rb").read()), files))
    core, later, art = [], [], {}
    for (path, _), data in zip(files, datas):
        if path in ["/assets/" + a for a in LOADING_ART]:
            art[path] = data
        else:
            (later if any(r.search(path) for r in LATER) else core).append((path, data))

    first = [f"/assets/{stem}.{ext}" for stem in SHEETS for ext in ("png", "plist")]
    first += ["/assets/" + f for f in HOME_FILES]
    by_path = dict(core)
    missing = [p for p in first if p not in by_path]
    if missing:
        sys.exit(f"pack-web: the home scene's files are not among the assets: {missing}")
    home = [(p, by_path[p]) for p in first]
    core = [e for e in core if e[0] not in set(first)]
    out = {}  # logical name -> (file name, bytes)

    def add(logical, data, stem, ext):
        name = f"{stem}.{digest(data)}.{ext}"
        out[logical] = (name, data)
        return name

    add("home", package(home), "orchardale-home", "pack")
    add("core", package(core), "orchardale-core", "pack")
    add("later", package(later), "orchardale-later", "pack")
    for f in ("orchardale.js", "orchardale.wasm"):
        with open(os.path.join(build, f), "rb") as fh:
            add(f, fh.read(), *f.split("."))
    with open(os.path.join(page_dir, "orchardale-page.js"), "rb") as fh:
        add("page", fh.read(), "orchardale-page", "js")
    for name in LOADING_ART:
        data = art["/assets/" + name]
        add(name, data, *name.split("."))
    for n in ICON_SIZES:
        with open(os.path.join(icons, f"hicolor/{n}x{n}/apps/orchardale.png"), "rb") as fh:
            add(f"icon-{n}", fh.read(), f"icon-{n}", "png")

    manifest = {
        "name": "Orchardale", "short_name": "Orchardale",
        "description": "Match three fruits on a 9 x 9 orchard board.",
        "start_url": "./", "scope": "./", "display": "standalone", "orientation": "portrait",
        "theme_color": "#5a3a1c", "background_color": "#000000",
        "icons": [{"src": out[f"icon-{n}"][0], "sizes": f"{n}x{n}", "type": "image/png",
                   "purpose": "any"} for n in ICON_SIZES],
    }
    add("manifest", json.dumps(manifest, indent=1).encode(), "orchardale", "webmanifest")

    # What the page is told: every file's name and its size as the game receives it.
    table = {k: {"name": n, "size": len(d)} for k, (n, d) in out.items()}
    with open(os.path.join(page_dir, "index.html"), encoding="utf-8") as fh:
        html = fh.read()
    html = html.replace("{{files}}", json.dumps(table, separators=(",", ":")))
    html = re.sub(r"\{\{([\w.-]+)\}\}", lambda m: out[m.group(1)][0], html)
    # The service worker keeps this page and every file it names; its own name stays fixed, so a
    # new build is a new worker, which drops the old files once it takes over.
    cached = ["./"] + sorted(n for n, _ in out.values())
    with open(os.path.join(page_dir, "orchardale-sw.js"), encoding="utf-8") as fh:
        sw = fh.read()
    version = digest("\n".join(cached).encode() + html.encode())
    sw = sw.replace("{{version}}", version).replace("{{files}}", json.dumps(cached, indent=1))

    keep = set()
    report = {}
    for logical, (name, data) in out.items():
        path = os.path.join(build, name)
        if not os.path.exists(path) or os.path.getsize(path) != len(data):
            with open(path + ".tmp", "wb") as fh:
                fh.write(data)
            os.replace(path + ".tmp", path)
        sizes = {"raw": len(data)}
        for enc, ext in (("br", ".br"), ("gzip", ".gz")):
            if os.path.exists(path + ext):
                sizes[enc] = os.path.getsize(path + ext)
        if len(sizes) == 1:
            sizes.update(compressed(data, path))
        keep.update({name, name + ".br", name + ".gz"})
        report[logical] = {"name": name, **sizes}
    for name, text in (("index.html", html), ("orchardale-sw.js", sw)):
        path = os.path.join(build, name)
        with open(path, "w", encoding="utf-8") as fh:
            fh.write(text)
        for ext in (".br", ".gz"):
            if os.path.exists(path + ext):
                os.remove(path + ext)
        report[name] = {"name": name, "raw": len(text.encode()),
                        **compressed(text.encode(), path)}
    for name in os.listdir(build):
        if HASHED.match(name) and name not in keep:
            os.remove(os.path.join(build, name))
    with open(os.path.join(build, "pack-report.json"), "w") as fh:
        json.dump(report, fh, indent=1)
    phases = download_phases(report)
    print(f"pack-web: {len(home)} files for the home scene, {len(core)} more for the menus and "
          f"chapter 1, {len(later)} later; as sent: {phases['home'] / 1e6:.2f} MB before the "
          f"home scene, {phases['chapter1'] / 1e6:.2f} MB before chapter 1, "
          f"{phases['later'] / 1e6:.2f} MB in the background")


if __name__ == "__main__":
    main()
