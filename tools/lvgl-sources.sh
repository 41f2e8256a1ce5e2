#!/usr/bin/env bash
# Lays out LVGL's sources for tests/font/font_lvgl_versions.py: from a clone of LVGL with
# its release tags (GIT_DIR, bare or not), the source trees of the versions products use,
# each in a folder of DEST named by its tag, and the clone's newest commit in DEST/newest.
# Then: GBCODE_LVGL_SOURCES=DEST ctest -R font.lvgl_versions
# Usage: tools/lvgl-sources.sh GIT_DIR DEST
set -euo pipefail
git_dir=$1
dest=$2
[[ -d "$git_dir/.git" ]] && git_dir="$git_dir/.git"
mkdir -p "$dest"
for version in v8.3.11 v9.0.0 v9.2.2 v9.3.0 v9.5.0 HEAD; do
    folder="$dest/$version"
    [[ $version == HEAD ]] && folder="$dest/newest"
    rm -rf "$folder"
    mkdir -p "$folder"
    # The library's own files: its sources and the headers beside them.
    mapfile -t paths < <(git --git-dir="$git_dir" ls-tree --name-only "$version" |
        grep -E '^(src|include)$|\.h$')
    git --git-dir="$git_dir" archive "$version" "${paths[@]}" | tar -x -C "$folder"
    echo "$folder: $(git --git-dir="$git_dir" describe --tags "$version" 2> /dev/null)"
done
