#!/usr/bin/env bash
# guide-program.sh GUIDE KIT FOLDER: the guide's own program, as its "A program
# of your own" gives it (the CMakeLists.txt and main.cpp, the same files for
# every platform), made a page by the commands its "In the browser" gives,
# word for word but for <kit>, in FOLDER on the web kit in KIT alone. Prints
# the page's path.
set -euo pipefail
guide=$1 kit=$2 folder=$3
rm -rf "$folder"
mkdir -p "$folder"

# block LANGUAGE N: the Nth fenced block in LANGUAGE from the section on.
block() {
    awk -v fence="\`\`\`$1" -v n="$2" '
        /^## A program of your own$/ { found = 1; next }
        !found { next }
        inside && /^```$/ { if (count == n) exit; inside = 0; next }
        !inside && $0 == fence { inside = 1; count++; next }
        inside && count == n { print }' "$guide"
}
# The indented command lines of the browser's subsection that start with WORD.
commands() {
    awk -v word="$1" '
        /^### In the browser$/ { found = 1; next }
        found && /^##/ { exit }
        found && index($0, "    " word " ") == 1 { print substr($0, 5) }' "$guide"
}

block cmake 1 >"$folder/CMakeLists.txt"
block cpp 1 >"$folder/main.cpp"
for file in CMakeLists.txt main.cpp; do
    if [ ! -s "$folder/$file" ]; then
        echo "the guide gives no $file for its program"
        exit 1
    fi
done
grep -q curvanel_add_page "$folder/CMakeLists.txt" || {
    echo "the guide's CMakeLists.txt makes no page (curvanel_add_page) with emscripten"
    exit 1
}

configure=$(commands emcmake)
build=$(commands cmake)
page=$(commands chromium | awk '{ print $2 }')
if [ -z "$configure" ] || [ -z "$build" ] || [ -z "$page" ]; then
    echo "the guide's browser subsection lacks its emcmake, cmake --build or chromium line"
    exit 1
fi
cd "$folder"
# The guide's words, run as a shell runs them, with the kit's folder for <kit>.
bash -euc "${configure//<kit>/$kit}"
bash -euc "$build"
if [ ! -f "$page" ]; then
    echo "the guide's commands made no $page"
    exit 1
fi
echo "$folder/$page"
