#!/usr/bin/env bash
# The compiler refuses every form that would drop the answer of a road that ran the loop.
# Each planted snippet is compiled as the program's own code is (the same compiler and the
# flags of src/), a file of its own; each must fail, naming the planted line, and a control
# snippet that checks every answer must build. The headers they share are read once, into a
# precompiled header that every file includes, and the files are compiled side by side.
#   flow_compiler_test.sh CXX SOURCE_DIR COMPILE_COMMANDS
set -euo pipefail
cxx=$1 src=$2/src commands=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
# A precompiled header the compiler cannot use is an error: the headers would be read again
# for every file, unseen.
flags=(-std=c++20 -Wall -Wextra -Werror=unused-result -Werror=unused-variable
       -Werror=unused-but-set-variable -Werror=invalid-pch -I"$src")

# The flags hold for every file of the program, not only for the media players.
missing=$(python3 - "$commands" "$src" <<'PY'
import json, sys
commands, src = sys.argv[1], sys.argv[2]
for entry in json.load(open(commands)):
    f = entry["file"]
    if not f.startswith(src + "/"):
        continue
    line = entry.get("command") or " ".join(entry.get("arguments", []))
    for flag in ("-Werror=unused-result", "-Werror=unused-variable", "-Werror=unused-but-set-variable"):
        if flag not in line:
            print(f, flag)
PY
)
if [ -n "$missing" ]; then
  echo "FAIL: files of src/ built without the flags:"; echo "$missing" | head -20
  failures=$((failures + 1))
fi

printf '%s\n' '#include "common/Avanti.h"' '#include "common/FailureProtocol.h"' '#include "common/ModDoEvents.h"' \
  '#include "common/OspiteDelMedia.h"' '#include "platform/forms/Form.h"' '#include <functional>' >"$work/prelude.h"
prelude='namespace vek {
struct Finestra { Avanti Mostra(); };
Avanti Strada();
Flow Cammino();
'
# planted NAME BODY: BODY must not build, and the error must fall on its "PLANTED" line. The
# files are compiled together below: a snippet planted after that would go unread.
names=() compiled=
planted() {
  [ -z "$compiled" ] || { echo "FAIL: $1 is planted after the files were compiled"; exit 1; }
  names+=("$1")
  printf '%s\n%s\n}  // namespace vek\n' "$prelude" "$2" >"$work/$1.cpp"
}

# The control: every answer asked, the same headers: it builds.
printf '%s\n%s\n}  // namespace vek\n' "$prelude" '
Flow Controllo(const OspiteDelMedia::Lettura& lettura, Finestra& f, Avanti (Finestra::*membro)()) {
    if (!lettura.Pompa(PompaDelMedio::SafeDoEvents)) return Flow::Exit;
    const Avanti avanti = SafeDoEvents(1);
    if (!avanti) return Flow::Exit;
    auto lambda = [] { return SafeDoEvents(1); };
    std::function<Avanti()> funzione = Strada;
    if (!lambda() || !funzione() || !(f.*membro)()) return Flow::Exit;
    if (lettura.Passo(PompaDelMedio::DoEvents)() == Flow::Exit) return Flow::Exit;
    if (Cammino() == Flow::Exit) return Flow::Exit;
    RunStep("Controllo", [] {});
    return RunSteps("Controllo", {[] { return SafeDoEvents(1); }, [&] { return f.Mostra(); }});
}' >"$work/controllo.cpp"

planted PompaLettaInUnBoolMaiLetto '
void F(const OspiteDelMedia::Lettura& lettura) {
    bool ok(lettura.Pompa(PompaDelMedio::SafeDoEvents));  // PLANTED
}'
planted PompaInUnBoolPerCopia '
void F(const OspiteDelMedia::Lettura& lettura) {
    bool ok = lettura.Pompa(PompaDelMedio::SafeDoEvents);  // PLANTED
    if (!ok) return;
}'
planted RispostaTenutaMaiLetta '
void F() {
    Avanti avanti = SafeDoEvents(1);  // PLANTED
}'
planted RispostaSoloAssegnata '
void F() {
    bool ok = true;  // PLANTED
    ok = static_cast<bool>(SafeDoEvents(1));
}'
planted PompaScartata '
void F() {
    SafeDoEvents(1);  // PLANTED
}'
planted LambdaScartata '
void F() {
    auto strada = [] { return SafeDoEvents(1); };
    strada();  // PLANTED
}'
planted FunzioneScartata '
void F() {
    std::function<Avanti()> strada = Strada;
    strada();  // PLANTED
}'
planted MembroScartato '
void F(Finestra& f, Avanti (Finestra::*membro)()) {
    (f.*membro)();  // PLANTED
}'
planted PassoScartato '
void F(const OspiteDelMedia::Lettura& lettura) {
    lettura.Passo(PompaDelMedio::SafeDoEvents)();  // PLANTED
}'
planted PassoCheRendeUnBool '
Flow F(const OspiteDelMedia::Lettura& lettura) {
    return RunSteps("F", {[&] { return static_cast<bool>(lettura.Pompa(PompaDelMedio::SafeDoEvents)); }});  // PLANTED
}'
planted FlussoScartato '
void F() {
    Cammino();  // PLANTED
}'
planted FlussoDiUnaLambdaScartato '
void F() {
    auto passo = [] { return Prosegue(SafeDoEvents(1)); };
    passo();  // PLANTED
}'
planted RispostaDaUnNumero '
Avanti F() {
    return 1;  // PLANTED
}'
# Only a form that asks the reader and waits (a QuestionForm) is shown as a question.
planted DomandaSuUnaFinestraQualsiasi '
int F(forms::Form& finestra) {
    return finestra.ShowQuestion();  // PLANTED
}'
# Every modal form holds the work below it: nothing outside the forms layer clears the hold or
# lets a timer below through, and no form but the pumps' guard runs that work in its loop.
planted TrattenutaToltaDaFuori '
void F(forms::Form& attesa) {
    attesa.SetHoldsWorkBelow(false);  // PLANTED
}'
planted TrattenutaToltaDallaFinestra '
class FrmAttesaPiantata : public forms::Form {
public:
    FrmAttesaPiantata() : forms::Form("FrmAttesaPiantata") { m_runs_work_below = true; }  // PLANTED
};'
planted TimerLasciatoPassareDaFuori '
void F(forms::Form& attesa, const forms::Timer* link) {
    attesa.LetThrough({link});  // PLANTED
}'
planted TimerLasciatoPassareDaUnAltraFinestra '
class FrmPiantata : public forms::Form {
public:
    FrmPiantata() : forms::Form("FrmPiantata") {}
    void Lascia(forms::Form& attesa, const forms::Timer* link) { attesa.LetThrough({link}); }  // PLANTED
};'
# A wait written like the wait for a disc lets no timer below it through, not even one it
# passes for the unload queue's; and the wait for a disc is no base of another window.
planted AttesaCheLasciaPassareIlLink '
class FrmAttesaPiantata : public forms::Form {
public:
    FrmAttesaPiantata() : forms::Form("FrmAttesaPiantata") {}
    void Load_(const forms::Timer* link) { LetThrough({link}); }  // PLANTED
};'
planted AttesaCheLasciaPassareIlLinkComeCoda '
class FrmAttesaPiantata : public forms::Form {
public:
    FrmAttesaPiantata() : forms::Form("FrmAttesaPiantata") {}
    void Load_(const forms::Timer* link) { LetUnloadQueueThrough(UnloadQueuePass{}, link); }  // PLANTED
};'
planted AttesaDerivataDallAttesaDelDisco '
}  // namespace vek
#include "startup/FrmInsCD.h"
namespace vek {
class FrmAttesaPiantata : public FrmInsCD {};  // PLANTED'
planted GuardiaDerivata '
}  // namespace vek
#include "common/FrmSafeDoEvents.h"
namespace vek {
class FrmAttesaPiantata : public FrmSafeDoEvents {};  // PLANTED'
# A question is one of the question classes themselves: none is derived in another file, where
# the tree check on the name QuestionForm would not see it.
planted DomandaDerivataDalMessaggio '
}  // namespace vek
#include "common/FrmMessaggio.h"
namespace vek {
class FrmDomandaPiantata : public FrmMessaggio {};  // PLANTED'
planted DomandaDerivataDalBox '
}  // namespace vek
#include "platform/forms/MessageBox.h"
namespace vek {
class FrmDomandaPiantata : public forms::MessageBoxForm {};  // PLANTED'
planted DomandaDerivataDaiCrediti '
}  // namespace vek
#include "update/FrmFinestraCreditsNascosti.h"
namespace vek {
class FrmDomandaPiantata : public FrmFinestraCreditsNascosti {};  // PLANTED'

# The shared headers, read once; then every file at once, each to a log and a status of its own.
if ! "$cxx" "${flags[@]}" -x c++-header "$work/prelude.h" -o "$work/prelude.h.gch" >"$work/prelude.log" 2>&1; then
  echo "FAIL: the shared headers do not build:"; head -20 "$work/prelude.log"
  exit 1
fi
# shellcheck disable=SC2016  # the command's own variables, expanded by the shell xargs starts
printf '%s\n' controllo "${names[@]}" | xargs -P "$(nproc)" -n 1 bash -c \
  'work=$0 name=${!#}; set -- "${@:1:$#-1}"; "$@" "$work/$name.cpp" >"$work/$name.log" 2>&1; echo $? >"$work/$name.status"' \
  "$work" "$cxx" "${flags[@]}" -fsyntax-only -include "$work/prelude.h"
compiled=yes

if [ "$(cat "$work/controllo.status")" != 0 ]; then
  echo "FAIL: the control does not build:"; head -20 "$work/controllo.log"
  failures=$((failures + 1))
fi
for name in "${names[@]}"; do
  line=$(grep -n "PLANTED" "$work/$name.cpp" | head -1 | cut -d: -f1)
  if [ "$(cat "$work/$name.status")" = 0 ]; then
    echo "FAIL: $name builds"; failures=$((failures + 1)); continue
  fi
  if ! grep -qE "$name\\.cpp:$line:" "$work/$name.log"; then
    echo "FAIL: $name fails elsewhere than on its planted line:"; head -5 "$work/$name.log"
    failures=$((failures + 1)); continue
  fi
  echo "ok: $name"
done

if [ $failures -gt 0 ]; then
  echo "$failures planted form(s) not stopped"
  exit 1
fi
