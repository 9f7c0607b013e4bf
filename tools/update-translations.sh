#!/usr/bin/env bash
# Refreshes translations/declimap_*.ts from the window's sources with Qt's lupdate (package
# qt6-l10n-tools): a text newly put through tr() appears in each file as unfinished, a text
# gone is marked obsolete and kept for the translator. The command line (cli/) is left out:
# its output stays English for the scripts that read it.
#
# usage: tools/update-translations.sh [LANGUAGE...]   (default: fr de es)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
lupdate=${LUPDATE:-$(command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}

languages=("$@")
if [ ${#languages[@]} -eq 0 ]; then
  languages=(fr de es)
fi

# lupdate says that ui::ExpiryNotice and ui::ResultView lack Q_OBJECT: their texts are the
# dialog's, asked in its context through a tr() of their own, and the program's translator
# looks them up under those classes' names too (ui/translations.cpp).
cd "$repo"
for language in "${languages[@]}"; do
  # -locations none: no line numbers in the files, so an edit elsewhere in a source does not
  # change every translation file.
  "$lupdate" -silent -locations none -no-obsolete -source-language en -target-language "$language" \
    -I . ui chart -ts "translations/declimap_$language.ts"
done
