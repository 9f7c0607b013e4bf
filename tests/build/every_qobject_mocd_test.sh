#!/usr/bin/env bash
# Every header of the program that declares a Q_OBJECT class has its meta-object in the build
# tree: a class moc never saw fails only at link, with no hint of the missing moc run.
# Usage: every_qobject_mocd_test.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
source_dir=$1 binary_dir=$2

# The program's folders: those of the source tree with a CMakeLists.txt, the tests aside
# (their classes are moc'ed with the test that holds them).
headers=()
for folder in "$source_dir"/*/; do
  folder=${folder%/}
  name=$(basename "$folder")
  [ -f "$folder/CMakeLists.txt" ] && [ "$name" != tests ] || continue
  while IFS= read -r -d '' header; do
    headers+=("$header")
  done < <(grep -rlZ --include='*.h' -E '^[[:space:]]*Q_OBJECT\b' "$folder" || true)
done
[ "${#headers[@]}" -gt 0 ] || { echo "FAIL: no header with Q_OBJECT found under $source_dir" >&2; exit 1; }

# moc writes moc_<header>.cpp in an <target>_autogen folder of the header's folder's build tree.
missing=0
for header in "${headers[@]}"; do
  relative=${header#"$source_dir"/}
  folder=${relative%%/*}
  moc="moc_$(basename "$header" .h).cpp"
  if [ -z "$(find "$binary_dir/$folder" -path '*_autogen/*' -name "$moc" -print -quit 2>/dev/null)" ]; then
    echo "FAIL: $relative declares a Q_OBJECT class but the build has no $moc" >&2
    missing=$((missing + 1))
  fi
done
[ "$missing" -eq 0 ] || exit 1
echo "every one of ${#headers[@]} headers with Q_OBJECT is moc'ed"
