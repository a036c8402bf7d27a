#!/usr/bin/env bash
# The layer rule stops the build before anything compiles. In a scratch copy of the project, a
# forbidden include and then a relative one are each refused by the build's first step (no object
# is compiled) and by configure, with the file, the line, the arrow and the fix in the message.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cmake="${CMAKE:-cmake}"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r "$root/CMakeLists.txt" "$root/cmake" "$root/src" "$root/tools" "$scratch/"
flags=(-G Ninja -DHEXMERGE_TESTS=OFF -DHEXMERGE_BENCH=OFF -DHEXMERGE_FUZZ=OFF)
"$cmake" -S "$scratch" -B "$scratch/build" "${flags[@]}" > "$scratch/configure.log" 2>&1 ||
    { cat "$scratch/configure.log"; echo "FAIL: the unspoilt copy does not configure"; exit 1; }

failed=0
# refused WHAT LOG WORDS...: the step failed, and its log holds every one of WORDS.
refused() {
    local what="$1" log="$2"; shift 2
    for words in "$@"; do
        if ! grep -qF -- "$words" "$log"; then
            echo "FAIL: $what: no \"$words\" in its output:"; cat "$log"; failed=1; return
        fi
    done
    echo "ok: $what"
}

# spoil FILE LINE: puts LINE before line 2 of src/FILE, then refuses it twice.
spoil() {
    local file="$1" line="$2"; shift 2
    local original; original="$(cat "$scratch/src/$file")"
    sed -i "2i $line" "$scratch/src/$file"
    if "$cmake" --build "$scratch/build" --target puzzle cash > "$scratch/build.log" 2>&1; then
        echo "FAIL: the build took $line in src/$file"; failed=1
    else
        refused "the build refuses $line" "$scratch/build.log" "$@"
    fi
    if [ -n "$(find "$scratch/build" -name '*.o' -print -quit)" ] || grep -q "Building CXX" "$scratch/build.log"; then
        echo "FAIL: something was compiled before the refusal"; failed=1
    fi
    rm -rf "$scratch/fresh"
    if "$cmake" -S "$scratch" -B "$scratch/fresh" "${flags[@]}" > "$scratch/fresh.log" 2>&1; then
        echo "FAIL: configure took $line in src/$file"; failed=1
    else
        refused "configure refuses $line" "$scratch/fresh.log" "$@"
    fi
    printf '%s\n' "$original" > "$scratch/src/$file"
}

spoil Tessaro/Hex/Score.cpp '#include "Ppc/PanelRegistry.h"' \
    'src/Tessaro/Hex/Score.cpp:2: #include "Ppc/PanelRegistry.h"' 'breaks the arrow puzzle -> cash' \
    'belongs in src/bridge/'
spoil Tessaro/Hex/GameBoard.cpp '#include "../../Ppc/PanelRegistry.h"' \
    'src/Tessaro/Hex/GameBoard.cpp:2: #include "../../Ppc/PanelRegistry.h": a relative include' \
    'name the header from src/: #include "Ppc/PanelRegistry.h"'
exit "$failed"
