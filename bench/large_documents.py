#!/usr/bin/env python3
"""The manager's large documents and large files against their anchors, whole processes side by
side in one run, each figure with the machine's load.

Every row runs the manager's work through `tovrin-devtool call` and, in the same round, a plain
program on the same input; each in a process of its own under /usr/bin/time (wall time and peak
resident memory), the two taking turns, RUNS rounds, medians at the end:
  1. browse     the first `browse_mods` of a process, in a home whose Mod DB cache holds the
                catalogue of 20,000 mods, against `json.load` of that cache file in python3;
  2. download   `browse_mods` in a home without a cache, so the catalogue is downloaded from
                `tovrin-devtool fake-moddb`, read, cached and answered, against a python3 process
                that downloads the same reply with urllib and parses it with `json.loads`;
  3. online     `online_modlists` in a fresh home against `tovrin-devtool fake-cloud` serving
                10,000 public modlists (online_modlists.py's store), against `json.load` of the
                listing's reply in python3;
  4. pdf        `export_modlist` of a saved list of 100,000 mods as a PDF and `import_modlist` of
                that PDF, each against `qpdf in.pdf out.pdf` of the same PDF;
  5. apply      `apply_modlist` (replace, with its 20 config files) of a saved list of 200 mods
                whose zips lie in the mod library, into an empty Mods folder, against `cp` of the
                same 200 zips into an empty folder followed by `sync`;
  6. install    `install_mod` of a 200 MiB release from the fake Mod DB against `curl -o` of the
                same file from the same server.
At the end a table of every row: the two medians, the ratio, its goal, whether it is met, and the
range of the load (the one-minute average before each run) over the row's runs.

The fixtures (about 430 MB: the fake Mod DB's catalogue with its records and release zips, the
200 MiB release, the 100,000-mod list, the library's 200 zips) are written under the system's
temporary directory and removed at the end; with --fixtures DIR (or TOVRIN_BENCH_FIXTURES) they
are written there once and reused by later runs. The homes of the runs are always removed.

Usage: large_documents.py [DEVTOOL] [--runs N] [--only ROW[,ROW...]] [--fixtures DIR]
ROW is a number from 1 to 6 or the row's name above.
"""
import argparse
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ left in bench/ by the import below
# The community store, its generator and its words are online_modlists.py's.
from online_modlists import WORDS, Store, store_tree  # noqa: E402

CATALOGUE_MODS = 20_000
ONLINE_ENTRIES = 10_000
PDF_MODS = 100_000
APPLY_MODS = 200
APPLY_CONFIGS = 20
RELEASE_BYTES = 200 << 20
CATALOGUE_TARGET = "/api/mods?orderby=downloads&orderdirection=desc"
BROWSE = '{"query":{},"refresh":false}'
MIB = 1024 * 1024


# ---- processes, load and figures ---------------------------------------------------------------

def load():
    with open("/proc/loadavg") as average:
        return float(average.read().split()[0])


class Failed(Exception):
    pass


def timed(command, env=None):
    """(wall seconds, peak resident MiB, stdout text) of one process under /usr/bin/time, which
    is a small parent of its own: the peak is the child's alone, not this script's."""
    with tempfile.NamedTemporaryFile("r") as usage, tempfile.TemporaryFile("w+") as errors:
        started = time.perf_counter()
        child = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", usage.name] + command,
                               env=env, stdout=subprocess.PIPE, stderr=errors, text=True)
        wall = time.perf_counter() - started
        if child.returncode != 0:
            errors.seek(0)
            raise Failed("%s exited with %d\n%s%s" % (" ".join(command[:3]), child.returncode,
                                                      child.stdout[-2000:], errors.read()[-2000:]))
        peak_kib = int(usage.read().split()[-1])
    return wall, peak_kib / 1024, child.stdout


def answer(out):
    """The answer line of a `call`: its last line, as JSON."""
    return json.loads(out.splitlines()[-1])


class Figures:
    """The runs of one side of a row: wall seconds, peak MiB and the load before each run."""

    def __init__(self, label):
        self.label, self.walls, self.peaks, self.loads = label, [], [], []

    def add(self, wall, peak, load_before, note=""):
        self.walls.append(wall)
        self.peaks.append(peak)
        self.loads.append(load_before)
        print("   %-34s %8.0f ms %8.1f MiB   (load %.1f)%s" %
              (self.label, wall * 1000, peak, load_before, "  " + note if note else ""))

    def wall(self):
        return statistics.median(self.walls)

    def peak(self):
        return statistics.median(self.peaks)


def measure(figures, command, env=None, check=None):
    """Runs `command` once into `figures`; `check(stdout)` returns a note or raises Failed."""
    before = load()
    wall, peak, out = timed(command, env)
    figures.add(wall, peak, before, check(out) if check else "")


# ---- homes ---------------------------------------------------------------------------------------

class Homes:
    """Homes of the runs under one scratch folder: the manager folder at .local/share/tovrin, the
    game's data folder at .config/VintagestoryData, where detection looks on Linux."""

    def __init__(self, scratch, moddb_base=""):
        self.scratch, self.moddb_base, self.count = scratch, moddb_base, 0

    def fresh(self, settings=None):
        """A new home with an empty Mods folder and, when given, the manager's settings."""
        self.count += 1
        home = os.path.join(self.scratch, "home-%d" % self.count)
        os.makedirs(manager_folder(home))
        os.makedirs(os.path.join(data_folder(home), "Mods"))
        write_text(os.path.join(data_folder(home), "clientsettings.json"),
                   '{"stringListSettings":{"disabledMods":[],"modPaths":[]}}')
        if settings is not None:
            write_text(os.path.join(manager_folder(home), "tovrin3-settings.json"),
                       json.dumps(settings))
        return home

    def env(self, home, extra=None):
        env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "TOVRIN_"))}
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"), GIO_USE_VFS="local",
                   # Only games started inside the scratch folder count (none are): games that
                   # other runs on this machine start would make the apply and install refuse.
                   TOVRIN_DEVTOOL_GAME_FOLDER=self.scratch,
                   # Never the real Mod DB: a loopback fake, or nothing that answers.
                   TOVRIN_MODDB_BASE=self.moddb_base or "http://127.0.0.1:9")
        env.update(extra or {})
        return env

    def remove(self, home):
        shutil.rmtree(home, ignore_errors=True)


def manager_folder(home):
    return os.path.join(home, ".local", "share", "tovrin")


def data_folder(home):
    return os.path.join(home, ".config", "VintagestoryData")


def write_text(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


# ---- fixtures ------------------------------------------------------------------------------------

class FakeModDb:
    """`tovrin-devtool fake-moddb --root ROOT` (generating its catalogue first when asked), its
    request lines going to a log file, until closed."""

    def __init__(self, devtool, root, log_path, generate=None):
        self.log_path = log_path
        self.log = open(log_path, "w")
        command = [devtool, "fake-moddb", "--root", root]
        if generate:
            command += ["--generate", str(generate)]
        self.process = subprocess.Popen(command, stdout=self.log, stderr=subprocess.DEVNULL)
        self.base = None
        while self.base is None:  # generating 20,000 mods takes a while; no fixed limit
            if self.process.poll() is not None:
                raise Failed("the fake Mod DB stopped before it listened")
            with open(self.log_path) as lines:
                first = lines.readline()
            if first.startswith("listening on "):
                self.base = first.split()[-1]
            else:
                time.sleep(0.05)

    def requests_to(self, target):
        with open(self.log_path) as lines:
            return sum(1 for line in lines if line.startswith(target + " "))

    def close(self):
        self.process.terminate()
        self.process.wait()
        self.log.close()


def big_list(count):
    """A saved modlist of `count` mods with ids and versions of realistic length."""
    rng = random.Random(43)
    mods = [{"modId": "%s%s%d" % (rng.choice(WORDS), rng.choice(WORDS), i),
             "version": "%d.%d.%d" % (rng.randint(0, 3), rng.randint(0, 20), rng.randint(0, 9)),
             # all switched on: a saved list loads without the ones switched off
             "isActive": True} for i in range(count)]
    return {"name": "Every mod there is", "version": "1.0", "gameVersion": "1.21.0",
            "uploader": "Bench Player",
            "description": "A very long list of mods, to measure the PDF export and import.",
            "mods": mods}


def write_mod_zip(path, mod_id, version, seed):
    """A mod zip as real mods are laid out: a manifest, an 8 KiB icon and a 150 KiB texture of
    bytes that barely deflate."""
    rng = random.Random(seed)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
        archive.writestr("modinfo.json", json.dumps({"type": "code", "modid": mod_id,
                                                     "name": "Mod " + mod_id, "version": version}))
        archive.writestr("modicon.png", rng.randbytes(8 * 1024))
        archive.writestr("assets/%s/textures/block/big.png" % mod_id, rng.randbytes(150 * 1024))


def apply_mod_id(i):
    return "benchmod%d" % i


def library_file(library, i):
    mod_id = apply_mod_id(i)
    return os.path.join(library, mod_id, "1.0.0", mod_id + "-1.0.0.zip")


def apply_list():
    rng = random.Random(5)
    configs = [{"modId": apply_mod_id(i * 10), "fileName": "%s.json" % apply_mod_id(i * 10),
                "relativePath": "%s.json" % apply_mod_id(i * 10),
                "content": json.dumps({"setting%d" % n: rng.choice(WORDS) for n in range(250)},
                                      indent=2)}
               for i in range(APPLY_CONFIGS)]
    return {"name": "Bench", "mods": [{"modId": apply_mod_id(i), "version": "1.0.0",
                                       "isActive": True} for i in range(APPLY_MODS)],
            "configurations": configs}


def write_release(moddb_root):
    """The 200 MiB release: a zip of its manifest and a stored payload of random bytes, and the
    Mod DB record that names it."""
    path = os.path.join(moddb_root, "files", "bigmod-1.0.0.zip")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as archive:
        archive.writestr("modinfo.json", '{"type":"code","modid":"bigmod","version":"1.0.0"}')
        entry = zipfile.ZipInfo("payload.bin", date_time=(2026, 1, 1, 0, 0, 0))
        entry.file_size = RELEASE_BYTES
        with archive.open(entry, "w") as payload:
            for _ in range(RELEASE_BYTES // MIB):
                payload.write(os.urandom(MIB))
    write_text(os.path.join(moddb_root, "api", "mod", "bigmod.json"), json.dumps(
        {"statuscode": "200", "mod": {"modid": 1, "name": "Big", "releases": [
            {"mainfile": "/files/bigmod-1.0.0.zip", "filename": "bigmod-1.0.0.zip",
             "modversion": "1.0.0", "tags": []}]}}))


class Fixtures:
    """The generated inputs, in a folder that is kept (--fixtures) or removed at the end. Each
    piece is made on first use and marked done, so a folder interrupted halfway is completed."""

    def __init__(self, folder, devtool, scratch):
        self.folder, self.devtool, self.scratch = folder, devtool, scratch
        os.makedirs(folder, exist_ok=True)

    def path(self, *names):
        return os.path.join(self.folder, *names)

    def done(self, name):
        return os.path.exists(self.path(name + ".done"))

    def mark(self, name):
        write_text(self.path(name + ".done"), "")

    def moddb(self):
        """The fake Mod DB over the generated catalogue (and the big release), started."""
        root = self.path("moddb")
        log = os.path.join(self.scratch, "fake-moddb.log")
        if not self.done("moddb"):
            print("generating the fake Mod DB: %d mods and a release of %d MiB (load %.1f)" %
                  (CATALOGUE_MODS, RELEASE_BYTES // MIB, load()))
            shutil.rmtree(root, ignore_errors=True)
            os.makedirs(root)
            write_release(root)
            fake = FakeModDb(self.devtool, root, log, CATALOGUE_MODS)
            self.mark("moddb")
            return fake
        return FakeModDb(self.devtool, root, log)

    def catalogue_cache(self, homes):
        """The Mod DB cache file of the catalogue, as a download writes it."""
        path = self.path("catalogue.json")
        if not self.done("catalogue"):
            home = homes.fresh()
            timed([self.devtool, "call", "browse_mods", BROWSE], homes.env(home))
            shutil.copyfile(os.path.join(cache_folder(home), "catalogue.json"), path)
            homes.remove(home)
            self.mark("catalogue")
        return path

    def big_list(self):
        path = self.path("big-list.json")
        if not self.done("big-list"):
            write_text(path, json.dumps(big_list(PDF_MODS), ensure_ascii=False))
            self.mark("big-list")
        return path

    def library(self):
        """The mod library's folder with the 200 listed versions."""
        library = self.path("library")
        if not self.done("library"):
            shutil.rmtree(library, ignore_errors=True)
            for i in range(APPLY_MODS):
                write_mod_zip(library_file(library, i), apply_mod_id(i), "1.0.0", i)
            self.mark("library")
        return library


def cache_folder(home):
    return os.path.join(manager_folder(home), "Temp Cache", "tovrin3 Mod Database")


def fresh_cache_copy(source, target):
    """Copies the catalogue cache file with its fetchedMs set to now, so the copy is fresh
    however old the kept fixture is (the text after the stamp is copied as it is)."""
    with open(source, "rb") as cached:
        text = cached.read()
    prefix = b'{"fetchedMs":'
    if not text.startswith(prefix):
        raise Failed("the catalogue cache file does not start with its fetchedMs")
    rest = text[text.index(b",", len(prefix)):]
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, "wb") as out:
        out.write(prefix + b"%d.0" % int(time.time() * 1000) + rest)


class Bench:
    """What the rows share: the devtool, the scratch folder of the run (removed at the end), the
    fixtures, the homes, and the fake Mod DB, started on first use and stopped by close()."""

    def __init__(self, devtool, scratch, fixtures_folder):
        self.devtool, self.scratch = devtool, scratch
        self.fixtures = Fixtures(fixtures_folder, devtool, scratch)
        self.homes = Homes(scratch)
        self.fake = None

    def moddb(self):
        if self.fake is None:
            self.fake = self.fixtures.moddb()
            self.homes.moddb_base = self.fake.base
        return self.fake

    def close(self):
        if self.fake is not None:
            self.fake.close()


# ---- rows ----------------------------------------------------------------------------------------

JSON_LOAD = "import json, sys; json.load(open(sys.argv[1], 'rb'))"
DOWNLOAD_AND_PARSE = ("import json, sys, urllib.request; "
                      "json.loads(urllib.request.urlopen(sys.argv[1]).read())")


def browse_total(out):
    page = answer(out)
    if page.get("total") != CATALOGUE_MODS:
        raise Failed("browse_mods answered %s" % out[-300:])
    return "%d mods" % page["total"]


def row_browse(bench, runs):
    devtool, homes = bench.devtool, bench.homes
    fake = bench.moddb()
    catalogue = bench.fixtures.catalogue_cache(homes)
    print("1. first browse_mods of a process, catalogue cache of %.1f MB, against json.load" %
          (os.path.getsize(catalogue) / 1e6))
    manager, anchor = Figures("browse_mods (cache on disk)"), Figures("python3 json.load")
    downloads = fake.requests_to(CATALOGUE_TARGET)
    for _ in range(runs):
        home = homes.fresh()
        cached = os.path.join(cache_folder(home), "catalogue.json")
        fresh_cache_copy(catalogue, cached)
        measure(manager, [devtool, "call", "browse_mods", BROWSE], homes.env(home),
                check=browse_total)
        measure(anchor, [sys.executable, "-c", JSON_LOAD, cached])
        homes.remove(home)
    if fake.requests_to(CATALOGUE_TARGET) != downloads:
        raise Failed("browse_mods downloaded the catalogue although its cache was fresh")
    return [("1 first browse_mods, 20,000 mods", manager, anchor, faster(5), peak_under(40))]


def row_download(bench, runs):
    devtool, homes = bench.devtool, bench.homes
    fake = bench.moddb()
    address = fake.base + CATALOGUE_TARGET
    reply = bench.fixtures.path("moddb", "api", "mods.json")
    print("2. the catalogue (a reply of %.1f MB) downloaded by browse_mods without a cache, "
          "against a python3 download and json.loads" % (os.path.getsize(reply) / 1e6))
    manager, anchor = Figures("browse_mods (download)"), Figures("python3 urllib + json.loads")
    for _ in range(runs):
        home = homes.fresh()
        measure(manager, [devtool, "call", "browse_mods", BROWSE], homes.env(home),
                check=browse_total)
        if not os.path.isfile(os.path.join(cache_folder(home), "catalogue.json")):
            raise Failed("the download wrote no catalogue cache file")
        measure(anchor, [sys.executable, "-c", DOWNLOAD_AND_PARSE, address])
        homes.remove(home)
    return [("2 catalogue download, 20,000 mods", manager, anchor, None, peak_under(60))]


def row_online(bench, runs):
    devtool, homes, scratch = bench.devtool, bench.homes, bench.scratch
    store = Store(devtool, os.path.join(scratch, "cloud-store"), store_tree(ONLINE_ENTRIES))
    try:
        reply_file = os.path.join(scratch, "listing-reply.json")
        with urllib.request.urlopen(store.variables["TOVRIN_CLOUD_DATABASE"] +
                                    "/registrySummaries.json") as reply, \
                open(reply_file, "wb") as out:
            shutil.copyfileobj(reply, out)
        print("3. online_modlists at %d entries (reply %.1f MB) in a fresh home, against "
              "json.load of the reply" % (ONLINE_ENTRIES, os.path.getsize(reply_file) / 1e6))
        manager, anchor = Figures("online_modlists (fresh home)"), Figures("python3 json.load")

        def entries(out):
            rows = answer(out).get("entries")
            if not rows:  # the listing leaves some of the store's records out by its rules
                raise Failed("online_modlists answered %s" % out[-300:])
            return "%d entries answered" % len(rows)

        for _ in range(runs):
            home = homes.fresh()
            measure(manager, [devtool, "call", "online_modlists", "{}"],
                    homes.env(home, store.variables), check=entries)
            measure(anchor, [sys.executable, "-c", JSON_LOAD, reply_file])
            homes.remove(home)
    finally:
        store.close()
    return [("3 online_modlists, 10,000 entries", manager, anchor, faster(3), peak_under(60))]


def row_pdf(bench, runs):
    devtool, homes, scratch = bench.devtool, bench.homes, bench.scratch
    listed = bench.fixtures.big_list()
    export_home = homes.fresh()
    os.makedirs(os.path.join(manager_folder(export_home), "Modlists"))
    shutil.copyfile(listed, os.path.join(manager_folder(export_home), "Modlists", "Big.json"))
    pdf = os.path.join(scratch, "big-list.pdf")
    rewritten = os.path.join(scratch, "qpdf-out.pdf")
    export = json.dumps({"id": "Modlists/Big.json", "path": pdf, "format": "pdf"})
    print("4. export_modlist and import_modlist of %d mods as a PDF, against qpdf rewriting "
          "that PDF" % PDF_MODS)
    exported, imported = Figures("export_modlist (pdf)"), Figures("import_modlist (pdf)")
    qpdf_after_export, qpdf_after_import = (Figures("qpdf in.pdf out.pdf") for _ in range(2))

    def imported_all(out):
        saved = answer(out).get("id")
        if not saved:
            raise Failed("import_modlist answered %s" % out[-300:])
        with open(os.path.join(manager_folder(import_home), saved), encoding="utf-8") as stored:
            count = len(json.load(stored)["mods"])
        if count != PDF_MODS:
            raise Failed("import_modlist saved %d mods" % count)
        return "%d mods saved" % count

    for _ in range(runs):
        measure(exported, [devtool, "call", "export_modlist", export], homes.env(export_home),
                check=lambda out: "%.1f MB" % (os.path.getsize(pdf) / 1e6))
        measure(qpdf_after_export, ["qpdf", pdf, rewritten])
        import_home = homes.fresh()
        measure(imported, [devtool, "call", "import_modlist",
                           json.dumps({"path": pdf, "overwrite": True})],
                homes.env(import_home), check=imported_all)
        measure(qpdf_after_import, ["qpdf", pdf, rewritten])
        homes.remove(import_home)
    homes.remove(export_home)
    return [("4 PDF export, 100,000 mods", exported, qpdf_after_export, faster(1), None),
            ("4 PDF import, 100,000 mods", imported, qpdf_after_import, faster(1), None)]


def row_apply(bench, runs):
    devtool, homes, scratch = bench.devtool, bench.homes, bench.scratch
    library = bench.fixtures.library()
    home = homes.fresh()
    shutil.copytree(library, os.path.join(manager_folder(home), "Temp Cache", "Cached Mods"))
    write_text(os.path.join(manager_folder(home), "Modlists", "Bench.json"),
               json.dumps(apply_list()))
    data = data_folder(home)
    zips = [library_file(library, i) for i in range(APPLY_MODS)]
    copied = os.path.join(scratch, "copied")
    arguments = json.dumps({"source": {"id": "Modlists/Bench.json"}, "mode": "replace",
                            "importConfigs": True})
    print("5. apply_modlist of %d mods from the library and %d config files, against cp of "
          "the same zips and sync" % (APPLY_MODS, APPLY_CONFIGS))
    manager, anchor = Figures("apply_modlist (replace)"), Figures("cp + sync")

    def applied(out):
        report = answer(out)
        if report.get("installed") != APPLY_MODS or report.get("failures"):
            raise Failed("apply_modlist answered %s" % out[-500:])
        configs = sum(len(files) for _, _, files in os.walk(os.path.join(data, "ModConfig")))
        if configs != APPLY_CONFIGS:
            raise Failed("apply_modlist wrote %d config files" % configs)
        return "%d installed, %d configs" % (APPLY_MODS, configs)

    for _ in range(runs):
        # The same start for every apply: an empty Mods folder, no configs, no backups.
        for folder in ("Mods", "ModConfig"):
            shutil.rmtree(os.path.join(data, folder), ignore_errors=True)
        os.makedirs(os.path.join(data, "Mods"))
        shutil.rmtree(os.path.join(manager_folder(home), "Backups"), ignore_errors=True)
        subprocess.run(["sync"], check=True)
        measure(manager, [devtool, "call", "apply_modlist", arguments], homes.env(home),
                check=applied)
        shutil.rmtree(copied, ignore_errors=True)
        os.makedirs(copied)
        subprocess.run(["sync"], check=True)
        before = load()
        cp_wall, cp_peak, _ = timed(["cp"] + zips + [copied])
        sync_wall, sync_peak, _ = timed(["sync"])
        anchor.add(cp_wall + sync_wall, max(cp_peak, sync_peak), before)
    homes.remove(home)
    shutil.rmtree(copied, ignore_errors=True)
    return [("5 apply_modlist, 200 mods + 20 configs", manager, anchor, faster(1), None)]


def row_install(bench, runs):
    devtool, homes, scratch = bench.devtool, bench.homes, bench.scratch
    fake = bench.moddb()
    address = fake.base + "/files/bigmod-1.0.0.zip"
    downloaded = os.path.join(scratch, "curl.zip")
    print("6. install_mod of a %d MiB release from the fake Mod DB (modCacheLimitMb 0), against "
          "curl -o from the same server" % (RELEASE_BYTES // MIB))
    manager, anchor = Figures("install_mod"), Figures("curl -o")
    for _ in range(runs):
        home = homes.fresh(settings={"modCacheLimitMb": 0})
        installed = os.path.join(data_folder(home), "Mods", "bigmod-1.0.0.zip")

        def landed(out):
            if not os.path.isfile(installed):
                raise Failed("install_mod left no bigmod-1.0.0.zip in Mods: %s" % out[-300:])
            return ""

        measure(manager, [devtool, "call", "install_mod", '{"modId":"bigmod","version":null}'],
                homes.env(home), check=landed)
        homes.remove(home)
        measure(anchor, ["curl", "-s", "-f", "-o", downloaded, address])
        os.remove(downloaded)
    return [("6 install_mod, 200 MiB release", manager, anchor, within(1.2), None)]


# ---- goals and the table -------------------------------------------------------------------------

# The time goals as the most the manager's time may be over the anchor's.
def faster(times):
    """The manager at least `times` as fast as the anchor."""
    label = "≤ 1 (no slower)" if times == 1 else "≤ %.2f (%g× faster)" % (1 / times, times)
    return label, lambda manager, anchor: manager * times <= anchor


def within(times):
    """The manager's time at most `times` the anchor's."""
    return "≤ %g" % times, lambda manager, anchor: manager <= anchor * times


def peak_under(mib):
    return "peak under %d MiB" % mib, lambda peak: peak < mib


def print_table(results):
    print()
    print("| row | manager: wall, peak | anchor: wall, peak | manager's time ÷ anchor's | goal "
          "| met | load |")
    print("|---|---|---|---|---|---|---|")
    for name, manager, anchor, time_goal, memory_goal in results:
        goals, met = [], []
        if time_goal:
            goals.append(time_goal[0])
            met.append(time_goal[1](manager.wall(), anchor.wall()))
        if memory_goal:
            goals.append(memory_goal[0])
            met.append(memory_goal[1](max(manager.peaks)))
        loads = manager.loads + anchor.loads
        print("| %s | %.0f ms, %.1f MiB | %.0f ms, %.1f MiB | %.2f | %s | %s | %.1f–%.1f |" % (
            name, manager.wall() * 1000, manager.peak(), anchor.wall() * 1000, anchor.peak(),
            manager.wall() / anchor.wall(), "; ".join(goals),
            " and ".join("yes" if m else "no" for m in met), min(loads), max(loads)))
    print("(medians of the runs; the peak goals are checked against the highest peak of the runs; "
          "%d cores)" % os.cpu_count())


# ---- main ----------------------------------------------------------------------------------------

ROW_RUNNERS = {"browse": row_browse, "download": row_download, "online": row_online,
               "pdf": row_pdf, "apply": row_apply, "install": row_install}
ROWS = tuple(ROW_RUNNERS)


def chosen_rows(only):
    if not only:
        return list(ROWS)
    rows = []
    for word in only.split(","):
        word = word.strip()
        if word.isdigit() and 1 <= int(word) <= len(ROWS):
            word = ROWS[int(word) - 1]
        if word not in ROWS:
            sys.exit("unknown row %r: a number from 1 to %d or one of %s" %
                     (word, len(ROWS), ", ".join(ROWS)))
        rows.append(word)
    return [row for row in ROWS if row in rows]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("devtool", nargs="?",
                        default=os.path.join(HERE, "..", "build", "tovrin-devtool"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--only", help="the rows to run: numbers or names, comma-separated")
    parser.add_argument("--fixtures", default=os.environ.get("TOVRIN_BENCH_FIXTURES"),
                        help="a folder to keep the generated inputs in and reuse")
    args = parser.parse_args()
    devtool = os.path.abspath(args.devtool)
    if not os.access(devtool, os.X_OK):
        sys.exit("build it first: make build (missing %s)" % devtool)
    for tool in ("qpdf", "curl", "cp", "sync", "/usr/bin/time"):
        if shutil.which(tool) is None:
            sys.exit("%s is missing (Debian's qpdf, curl and time packages)" % tool)
    if args.runs < 1:
        sys.exit("--runs must be at least 1")
    rows = chosen_rows(args.only)

    scratch = tempfile.mkdtemp(prefix="tovrin-bench-documents-")
    kept = os.path.abspath(args.fixtures) if args.fixtures else None
    bench = Bench(devtool, scratch, kept or os.path.join(scratch, "fixtures"))
    print("large documents, %d runs of each, rows %s, load %.1f, %d cores" %
          (args.runs, ", ".join(rows), load(), os.cpu_count()))
    results = []
    try:
        for row in rows:
            results += ROW_RUNNERS[row](bench, args.runs)
    except Failed as failure:
        sys.exit("failed: %s" % failure)
    finally:
        bench.close()
        shutil.rmtree(scratch, ignore_errors=True)
    print_table(results)


if __name__ == "__main__":
    main()
