#!/usr/bin/env bash
# The message catalogue of the command-line programs: collects the messages marked in
# their sources and headers (Tr and N_, in cli/, lookup/, font/ and convert/) with xgettext and merges them
# into po/zh_CN.po, where new ones are left to translate. With --check, changes
# nothing and exits 1 unless po/zh_CN.po translates every message of the sources,
# none fuzzy (run by ctest).
# Usage: tools/update-po.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

pot=$(mktemp --suffix=.pot)
trap 'rm -f "$pot"' EXIT
mapfile -t sources < <(find cli lookup font convert \( -name '*.cpp' -o -name '*.h' \) 2>/dev/null | sort)
xgettext --language=C++ --from-code=UTF-8 --keyword=Tr --keyword=N_ --no-wrap \
    --package-name=gbcode --msgid-bugs-address=maintainers@gbcode.org -o "$pot" "${sources[@]}"

if [[ "${1:-}" == --check ]]; then
    # msgcmp: every message of the sources is in the catalogue and translated.
    msgcmp po/zh_CN.po "$pot"
    statistics=$(msgfmt --check --statistics -o /dev/null po/zh_CN.po 2>&1)
    echo "$statistics"
    if [[ "$statistics" == *untranslated* || "$statistics" == *fuzzy* ]]; then
        exit 1
    fi
else
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --no-wrap po/zh_CN.po "$pot"
fi
