#!/usr/bin/env bash
# Makes the Debian package from a build folder and checks it without
# installing it: its control fields; that it holds every file it should and
# exactly what `cmake --install` installs; that the unpacked desktop entry
# claims only the types of programs, libraries and object files, and that it
# and the metadata validate, the manual pages render without a warning and
# veldrin.1 sets its lists apart and names its options and keys, and the
# completion completes; and that the unpacked veldrin-scan runs.
#   package_test.sh CPACK BUILD_DIR VERSION APP_ID SCRATCH
set -euo pipefail
cpack=$1 build=$2 version=$3 app_id=$4 scratch=$5

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

rm -rf "$scratch"
mkdir -p "$scratch"
arch=$(dpkg --print-architecture)
deb=$scratch/veldrin_${version}_${arch}.deb
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log"
  exit 1
fi
[ -f "$deb" ] || { echo "cpack made no $deb:"; ls "$scratch"; exit 1; }

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = veldrin ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
for name in Maintainer Section Homepage Description; do
  [ -n "$(field "$name")" ] || fail "no $name field"
done
# Computed from the binaries: the C++ runtime and Qt 6's widgets.
depends=$(field Depends)
for package in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  [[ ", $depends," == *", $package "* ]] || fail "Depends lacks $package: $depends"
done
# Qt's Wayland plugin, which Qt picks on its own where Wayland runs.
[[ ", $(field Recommends)," == *", qt6-wayland,"* ]] || fail "Recommends lacks qt6-wayland: $(field Recommends)"

# Contents: every file below, and the same set as `cmake --install`.
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | sort >"$scratch/package.list"
expected=(
  bin/veldrin
  bin/veldrin-scan
  share/applications/veldrin.desktop
  "share/metainfo/$app_id.metainfo.xml"
  share/man/man1/veldrin.1.gz
  share/man/man1/veldrin-scan.1.gz
  share/bash-completion/completions/veldrin-scan
  share/doc/veldrin/changelog.gz
  share/doc/veldrin/copyright
)
for size in 16 24 32 48 64 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/veldrin.png")
done
for file in "${expected[@]}"; do
  grep -qxF "$file" "$scratch/package.list" || fail "the package lacks usr/$file"
done
"$(dirname "$cpack")/cmake" --install "$build" --prefix "$scratch/install" >/dev/null
(cd "$scratch/install" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$scratch/install.list"
diff -u "$scratch/package.list" "$scratch/install.list" || fail "the package and cmake --install differ"

root=$scratch/root
dpkg-deb -x "$deb" "$root"

# The unpacked programs find their libraries, and veldrin-scan runs: "abc"
# is too short for -n 4, "Hello, world!" starts at 4.
for program in veldrin veldrin-scan; do
  missing=$(ldd "$root/usr/bin/$program" | grep 'not found' || true)
  [ -z "$missing" ] || fail "$program: $missing"
done
printf 'abc\0Hello, world!\n' >"$scratch/sample.bin"
"$root/usr/bin/veldrin-scan" -n 4 "$scratch/sample.bin" >"$scratch/sample.out" || fail "veldrin-scan exited with $?"
printf '000004\tHello, world!\r\n' | cmp - "$scratch/sample.out" || fail "veldrin-scan wrote: $(od -c "$scratch/sample.out")"

# Metadata.
desktop-file-validate "$root/usr/share/applications/veldrin.desktop" | grep -v ': hint: ' && fail "desktop entry"
# Offered for programs, libraries and object files only: a generic type
# would make it the opener of every file nothing else claims.
mime_types=$(sed -n 's/^MimeType=//p' "$root/usr/share/applications/veldrin.desktop" | tr ';' ' ')
for type in application/x-executable application/x-pie-executable application/x-sharedlib application/x-object \
            application/x-msdownload; do
  [[ " $mime_types " == *" $type "* ]] || fail "the desktop entry does not claim $type: $mime_types"
done
for type in $mime_types; do
  case $type in
    application/octet-stream | text/* | inode/* | application/x-zerosize | all/*) fail "the desktop entry claims $type" ;;
  esac
done
metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net "$metainfo" >"$scratch/appstream.log" 2>&1 || { cat "$scratch/appstream.log"; fail "metainfo"; }
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
zcat "$root/usr/share/doc/veldrin/changelog.gz" >"$scratch/changelog"
[ "$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)" = "$version" ] ||
  fail "the changelog's last entry is not $version"

# The manual pages render without a warning, as lintian reads them, and
# name the version.
for page in veldrin veldrin-scan; do
  file=$root/usr/share/man/man1/$page.1.gz
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page.1: $warnings"
  MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "Veldrin $version" || fail "$page.1 does not name Veldrin $version"
done

# veldrin.1 as it reads: each caption suffix and option on a line of its
# own; the options, the keys and the file Qt would write are named.
rendered=$(MANWIDTH=80 man -l "$root/usr/share/man/man1/veldrin.1.gz" 2>/dev/null)
for tag in '- Opening file' '- Scanning' '- Done' '- Saving data to text file' '- Unable to open filel' \
           '- Unable to open file' '--help' '--version' 'F1' 'F10, Alt'; do
  grep -qxF "       $tag" <<<"$rendered" || fail "veldrin.1 does not set '$tag' on a line of its own"
done
for text in 'Failed to launch help.' 'QtProject.conf' '-platform' './--help'; do
  grep -qF -- "$text" <<<"$rendered" || fail "veldrin.1 does not mention $text"
done
grep -q 'verbatim' <<<"$rendered" && fail "veldrin.1 says the path is taken verbatim: leading blanks are dropped"

# The completion, loaded as bash-completion loads it. complete LINE prints
# what Tab offers at the end of LINE, one per line.
cd "$scratch"
completions() {
  bash -c 'source /usr/share/bash-completion/bash_completion
    source "$1"
    COMP_LINE=$2 COMP_POINT=${#2}
    read -ra COMP_WORDS <<<"$2"
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _veldrin_scan veldrin-scan "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    printf "%s\n" "${COMPREPLY[@]}"' _ "$root/usr/share/bash-completion/completions/veldrin-scan" "$1"
}
while IFS='|' read -r line want; do
  got=$(completions "$line" | sort | paste -sd ' ')
  [ "$got" = "$want" ] || fail "completion of '$line': '$got', not '$want'"
done <<'EOF'
veldrin-scan --mi|--min-length=
veldrin-scan --p|--print-file-name
veldrin-scan -n |
veldrin-scan --find=|
veldrin-scan -e |S b l s
veldrin-scan --encoding=|S b l s
veldrin-scan --enc|--encoding=
veldrin-scan -o sam|sample.bin sample.out
veldrin-scan --output=sample.b|sample.bin
veldrin-scan sample.o|sample.out
veldrin-scan -- --|
EOF

# Every option the program's help lists is offered by the completion and
# explained in the manual page.
offered=$(completions "veldrin-scan -")
manual=$(MANWIDTH=200 man -l "$root/usr/share/man/man1/veldrin-scan.1.gz" 2>/dev/null)
for option in $("$root/usr/bin/veldrin-scan" --help | grep -oE '(^|[ ,\[])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z-]+' | sort -u); do
  grep -qE -- "^$option=?\$" <<<"$offered" || fail "the completion does not offer $option"
  grep -qE -- "(^|[ ,])$option([ ,=]|\$)" <<<"$manual" || fail "veldrin-scan.1 does not explain $option"
done

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
echo "package: $deb"
