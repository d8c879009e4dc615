#!/usr/bin/env python3
"""The browse rules of `browse_mods` as a plain Python loop, for comparison with the C++ benchmark.

Reads the catalogue file the benchmark exported (catalogue.json, parsed once) and its pages.json,
checks that every query gives the same page as the C++ code, then times each query (filter,
relevance, sort and page over the whole catalogue) and prints its p95 in milliseconds.

    python3 bench/browse_mods_reference.py EXPORT_FOLDER [RUNS]
"""
import json
import math
import sys
import time

SORT_KEYS = {
    "downloads": lambda e: e["downloads"],
    "follows": lambda e: e["follows"],
    "trending": lambda e: e["trendingPoints"],
    "comments": lambda e: e["comments"],
    "recentlyUpdated": lambda e: e["lastReleasedMs"] or 0.0,
    "recentlyAdded": lambda e: e["numericId"],
}


def relevance(entry, words):
    if not words:
        return 0.0
    name = entry["name"].lower()
    ids = [i.lower() for i in entry["modIds"]]
    author = (entry["author"] or "").lower()
    summary = (entry["summary"] or "").lower()
    tags = [t.lower() for t in entry["tags"]]
    name_words = name.split()
    score = 0.0
    for word in words:
        if name == word or word in ids:
            score += 100
        elif name.startswith(word) or any(w.startswith(word) for w in name_words):
            score += 60
        elif word in name or any(word in i for i in ids):
            score += 40
        elif word in author:
            score += 25
        elif any(word in t for t in tags):
            score += 15
        elif word in summary:
            score += 10
        else:
            return None
    return score + math.log10(entry["downloads"] + 1)


def browse(catalogue, query):
    words = [w.lower() for w in query.get("text", "").split()]
    wanted_tags = [t.lower() for t in query.get("tags", [])]
    side = query.get("side") or ""
    items = []
    for entry in catalogue:
        if wanted_tags:
            have = [t.lower() for t in entry["tags"]]
            if not all(t in have for t in wanted_tags):
                continue
        if side and (entry["side"] or "").lower() != side.lower():
            continue
        score = relevance(entry, words)
        if score is None:
            continue
        items.append((score, entry))
    sort = query.get("sort", "relevance")
    if sort == "name":
        items.sort(key=lambda item: item[1]["name"].lower())
    elif sort == "relevance":
        items.sort(key=(lambda item: -item[0]) if words else (lambda item: -item[1]["downloads"]))
    else:
        key = SORT_KEYS[sort]
        items.sort(key=lambda item: -key(item[1]))
    offset = query.get("offset", 0)
    limit = query.get("limit", 0)
    size = 60 if limit == 0 else min(limit, 500)
    return [entry["modId"] for _, entry in items[offset:offset + size]], len(items)


def main():
    folder = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 20
    with open(f"{folder}/catalogue.json", encoding="utf-8") as f:
        catalogue = json.load(f)["data"]
    with open(f"{folder}/pages.json", encoding="utf-8") as f:
        expected = json.load(f)
    for case in expected:
        page, _ = browse(catalogue, case["query"])
        if page != case["page"]:
            print(f"different page for {json.dumps(case['query'])}", file=sys.stderr)
            return 1
    print(f"same pages for {len(expected)} queries over {len(catalogue)} mods")
    for case in expected:
        times = []
        for _ in range(runs):
            start = time.perf_counter()
            browse(catalogue, case["query"])
            times.append((time.perf_counter() - start) * 1000)
        times.sort()
        p95 = times[min(len(times) - 1, len(times) * 95 // 100)]
        print(f"{json.dumps(case['query'])}\tp95_ms={p95:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
