#!/usr/bin/env bash
# Runs scripts/check-layers on small made-up trees: each case lists the layer
# file, the files with the includes they hold, the exit status expected and a
# text the report must contain (the offending file:line, or nothing).
# usage: check_layers_test.sh PATH/TO/check-layers
set -uo pipefail
checker="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0
count=0

# case NAME EXPECTED_STATUS EXPECTED_TEXT LAYERS FILE:INCLUDE,INCLUDE...
run_case() {
  local name="$1" want="$2" text="$3" layers="$4"
  shift 4
  local root="$work/$name"
  mkdir -p "$root/scripts"
  printf '%b\n' "$layers" >"$root/scripts/layers.txt"
  local spec file includes inc
  for spec in "$@"; do
    file="${spec%%:*}"
    includes="${spec#*:}"
    mkdir -p "$root/$(dirname "$file")"
    : >"$root/$file"
    IFS=',' read -ra incs <<<"$includes"
    for inc in "${incs[@]}"; do
      [ -n "$inc" ] && printf '#include "%s"\n' "$inc" >>"$root/$file"
    done
  done
  local out status
  out="$("$checker" --root "$root" 2>&1)"
  status=$?
  count=$((count + 1))
  if [ "$status" -ne "$want" ] || { [ -n "$text" ] && ! grep -qF -- "$text" <<<"$out"; }; then
    echo "FAIL $name: status $status (want $want), expected text '$text' in:"
    echo "$out" | sed 's/^/    /'
    failed=$((failed + 1))
  else
    echo "ok   $name"
  fi
}

base='platform\ncore\nobjects\ncase'

run_case clean 0 "" "$base" \
  src/platform/P.hpp: \
  src/core/C.hpp:platform/P.hpp \
  src/core/C.cpp:C.hpp,platform/P.hpp,core/C.hpp \
  src/objects/O.hpp:core/C.hpp \
  src/case/K.cpp:objects/O.hpp,platform/P.hpp \
  tests/case/T.cpp:case/K.cpp,objects/O.hpp,gtest/gtest.h \
  apps/main.cpp:case/K.cpp \
  fuzz/F.cpp:objects/O.hpp \
  bench/B.cpp:core/C.hpp

run_case upward 1 "src/core/C.cpp:2: includes src/objects/O.hpp (layer objects, above layer core)" \
  'core\nobjects' \
  src/objects/O.hpp: \
  src/core/C.hpp: \
  src/core/C.cpp:C.hpp,objects/O.hpp

run_case upward_relative_path 1 "src/core/C.cpp:1: includes src/case/K.hpp" 'core\ncase' \
  src/case/K.hpp: \
  src/core/C.cpp:../case/K.hpp

run_case external_header_skipped 0 "" 'core' \
  src/core/C.cpp:pugixml.hpp,gtest/gtest.h

# Sub-folders listed on their own lines are layers of their own; the rest of
# the parent folder stays in the parent's layer.
sub='core\nobjects/base\nobjects/model\nobjects'
run_case subfolder_clean 0 "" "$sub" \
  src/core/C.hpp: \
  src/objects/base/B.hpp:core/C.hpp \
  src/objects/model/M.hpp:objects/base/B.hpp,B.hpp \
  src/objects/Top.hpp:objects/model/M.hpp,objects/base/B.hpp
run_case subfolder_upward 1 "src/objects/base/B.cpp:1: includes src/objects/model/M.hpp (layer objects/model, above layer objects/base)" \
  "$sub" \
  src/core/C.hpp: \
  src/objects/model/M.hpp: \
  src/objects/base/B.cpp:objects/model/M.hpp
run_case subfolder_parent_above_child 1 "src/objects/model/M.cpp:1: includes src/objects/Top.hpp" \
  "$sub" \
  src/core/C.hpp: \
  src/objects/base/B.hpp: \
  src/objects/Top.hpp: \
  src/objects/model/M.cpp:objects/Top.hpp

run_case peers 1 "src/objects/a/A.cpp:2: includes src/objects/b/B.hpp (layer objects/b, a peer of layer objects/a)" \
  'core\nobjects/a objects/b  # peers' \
  src/core/C.hpp: \
  src/objects/b/B.hpp:core/C.hpp \
  src/objects/a/A.cpp:core/C.hpp,objects/b/B.hpp

# A file can be a layer of its own, named with or without its extension.
files='core/Exception.hpp\nplatform\ncore\ncase\nRegisterAll'
run_case file_layers_clean 0 "" "$files" \
  src/core/Exception.hpp: \
  src/platform/P.cpp:core/Exception.hpp \
  src/case/K.hpp: \
  src/RegisterAll.hpp: \
  src/RegisterAll.cpp:RegisterAll.hpp,case/K.hpp \
  apps/main.cpp:RegisterAll.hpp
run_case file_layer_upward 1 "src/case/K.cpp:1: includes src/RegisterAll.hpp (layer RegisterAll, above layer case)" \
  "$files" \
  src/core/Exception.hpp: src/platform/P.hpp: src/RegisterAll.hpp: src/case/K.cpp:RegisterAll.hpp
run_case file_layer_bottom 1 "src/core/Exception.hpp:1: includes src/platform/P.hpp" "$files" \
  src/platform/P.hpp: src/case/K.hpp: src/RegisterAll.hpp: src/core/Exception.hpp:platform/P.hpp

run_case folder_of_no_layer 1 "src/extra/X.cpp:1: the file belongs to no layer" 'core' \
  src/core/C.hpp: src/extra/X.cpp:core/C.hpp
run_case include_outside_src 1 "src/core/C.cpp:1: includes tests/Helper.hpp, outside src/" 'core' \
  tests/Helper.hpp: src/core/C.cpp:../../tests/Helper.hpp
run_case missing_layer_folder 2 "src/objects does not exist" 'core\nobjects' \
  src/core/C.hpp:
run_case layer_listed_twice 2 "layer 'core' is listed twice" 'core\ncore' \
  src/core/C.hpp:

echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
