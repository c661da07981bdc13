#!/usr/bin/env bash
# The call check (scripts/check-flow-calls) stops each function or lambda that reaches a pass
# of the loop and tells its caller nothing, however it reaches it, and passes the event
# handlers, which end the road, and the functions that answer.
# Each planted file goes in a copy of the tree, compiled as the program's own files are. The
# check reads them in one parse (see below), for each file of its own would read the shared
# headers again.
#   check_flow_calls_test.sh CHECK SOURCE_DIR COMPILE_COMMANDS
set -euo pipefail
check=$1 src=$2/src commands=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src" "$work/src"
mkdir -p "$work/build" "$work/src/piantati"

# plant NAME EXPECTED CODE [INCLUDE]: a file of its own; EXPECTED is the kind the check must
# report on it ("function", "lambda", "steps", "call", "raise", "byname", "dropped",
# "modaladdress"), "unparsed"
# or "nothing". Where lines of CODE end in
# "// PIANTATO", the check must report those lines and no other. The check reads the files
# together below: a file planted after that would go unread.
shared=('#include <functional>' '#include "common/FailureProtocol.h"' '#include "common/ModDoEvents.h"'
        '#include "platform/forms/Application.h"' '#include "platform/forms/Form.h"'
        '#include "common/CodaUnload.h"' '#include "mediawindows/FrmFinestraMedia.h"'
        '#include "search/FrmFinestraRicercaGenerica.h"')
names=() expected=() codes=() includes=() checked=
plant() {
  [ -z "$checked" ] || { echo "FAIL: $1 is planted after the check ran"; exit 1; }
  names+=("$1") expected+=("$2") codes+=("$3") includes+=("${4:-}")
  printf '%s\n' "${shared[@]}" ${4:+"$4"} 'namespace vek {' "$3" '}  // namespace vek' \
    >"$work/src/piantati/$1.cpp"
}

plant VoidCheCorre function 'void Piantato() {
    if (!SafeDoEvents(1)) return;
}'
plant UnLivelloSopra function 'Avanti Strada() { return SafeDoEvents(1); }
void Piantato() {
    if (!Strada()) return;
}'
plant EsitoProprio function 'enum class [[nodiscard]] EsitoPiantato { Fatto, Interrotto };
EsitoPiantato Strada() { return SafeDoEvents(1) ? EsitoPiantato::Fatto : EsitoPiantato::Interrotto; }
void Piantato() {
    if (Strada() == EsitoPiantato::Interrotto) return;
}'
plant MetodoCheMostra function 'class FrmPiantata : public forms::Form {
public:
    FrmPiantata() : forms::Form("FrmPiantata") {}
    void Piantato(FrmFinestraMedia& media);
};
void FrmPiantata::Piantato(FrmFinestraMedia& media) {
    if (!media.MostraMediaDaArray(1)) return;
    Show();
}'
plant CheAttende function 'void Piantato(forms::Form& finestra) {
    if (!UnloadFormPerBacoSP4(finestra, true)) return;
    finestra.Show();
}'
plant CheApreLaRicerca function 'void Piantato(forms::Form& atlante) {
    if (!ApriRicercaGenerica(atlante, nullptr, 0, "Titolo", nullptr)) return;
    atlante.Refresh();
}'
plant BoolCheCorre function 'bool Piantato() { return static_cast<bool>(SafeDoEvents(1)); }'
plant ProceduraDelModulo function 'void AMBIENTE_Piantato() {
    if (!SafeDoEvents(1)) return;
}'
plant PuntatoreAMembro function 'struct Strade {
    Avanti Strada() { return SafeDoEvents(1); }
};
void Piantato(Strade& s) {
    auto strada = &Strade::Strada;
    if (!(s.*strada)()) return;
}'
plant FunzioneStd function 'void Piantato(const std::function<Avanti()>& strada) {
    if (!strada()) return;
}'
plant LambdaNeiPassi lambda 'Avanti Piantato() {
    if (RunStep("Piantato", [&] {
            if (!SafeDoEvents(1)) return;
        }) == Flow::Exit)
        return false;
    return true;
}'
plant PassiLasciati steps 'Avanti Piantato() {
    RunSteps("Piantato", {[&] { return Prosegue(SafeDoEvents(1)); }});
    return true;
}'
plant MembroNonEvento lambda 'struct Ricetta {
    std::function<bool()> carica;
};
Avanti Piantato(Ricetta& r) {
    r.carica = [] { return static_cast<bool>(SafeDoEvents(1)); };
    return true;
}'
plant PassiInVoid steps 'void Piantato() {
    RunSteps("Piantato", {[&] { return Prosegue(SafeDoEvents(1)); }});
}'
plant LambdaChiamata function 'void Piantato() {
    const auto strada = [] { return SafeDoEvents(1); };
    if (!strada()) return;
}'
plant FlussoInVoid function 'Flow Strada() { return Prosegue(SafeDoEvents(1)); }
void Piantato() {
    if (Strada() == Flow::Exit) return;
}'
plant PassiLettiInVoid function 'void Piantato() {
    if (RunStep("Piantato", [&] { return SafeDoEvents(1); }) == Flow::Exit) return;
}'
plant PassiInUnaRispostaScartabile function 'StepsFlow Piantato() {
    return RunSteps("Piantato", {[&] { return SafeDoEvents(1); }});
}'
# A handler that runs the loop, called directly: in its own file, and from another file that
# sees only its declaration.
printf '%s\n' '#pragma once' '#include "platform/forms/Form.h"' 'namespace vek {' \
  'class FrmGestita : public forms::Form {' 'public:' '    FrmGestita();' '    void Lista_Click();' \
  '    void Lista_DblClick();' '    void Conferma();' '};' '}  // namespace vek' >"$work/src/piantati/FrmGestita.h"
plant GestoreChiamato call 'FrmGestita::FrmGestita() : forms::Form("FrmGestita") {
    Activate = [this] { Lista_Click(); };
    Resize = [this] { Lista_DblClick(); };
}
void FrmGestita::Lista_Click() {
    if (!SafeDoEvents(1)) return;
    Show();
}
void FrmGestita::Lista_DblClick() { Show(); }
void FrmGestita::Conferma() {
    Lista_DblClick();
    Lista_Click();  // PIANTATO
}' '#include "FrmGestita.h"'
plant GestoreChiamatoAltrove call 'void Piantato(FrmGestita& finestra) {
    finestra.Lista_DblClick();
    forms::Application::Get().Post([&finestra] { finestra.Lista_Click(); });
    finestra.Lista_Click();  // PIANTATO
}' '#include "FrmGestita.h"'
# The same handler reached without a call the check reads as one: through a pointer to the
# member, and bound into a std::function that drops what it answers.
plant GestoreDaPuntatore call 'void Piantato(FrmGestita& finestra) {
    auto gestore = &FrmGestita::Lista_Click;  // PIANTATO
    (finestra.*gestore)();
}' '#include "FrmGestita.h"'
plant GestoreLegato call 'void Piantato(FrmGestita& finestra) {
    std::function<void()> gestore = std::bind(&FrmGestita::Lista_Click, &finestra);  // PIANTATO
    gestore();
}' '#include "FrmGestita.h"'
# A step that runs the loop, kept in a variable and run by name of the variable.
plant PassoInUnaVariabile steps 'Avanti Piantato() {
    const Step passo = [] { return SafeDoEvents(1); };
    RunStep("Piantato", passo);  // PIANTATO
    return true;
}'
plant PassoInUnaVariabileInVoid function 'void Piantato() {
    auto passo = [] { return SafeDoEvents(1); };
    if (RunStep("Piantato", passo) == Flow::Exit) return;
}'
# A method reached by name that runs the loop is registered as a road (MetodoPerNome), so the
# tree check knows its name and refuses a call that drops its answer.
plant MetodoPerNomeSenzaStrada lambda 'class FrmPiantata : public forms::Form {
public:
    FrmPiantata() : forms::Form("FrmPiantata") {
        RegisterMethod("Strada", [](forms::VariantList&) {
            return forms::Variant(static_cast<bool>(SafeDoEvents(1)));
        });
    }
};'
plant PassiRegistrati nothing 'class FrmPiantata : public forms::Form {
public:
    FrmPiantata() : forms::Form("FrmPiantata") {
        RegisterMethod("Strada", MetodoPerNome([](forms::VariantList&) { return SafeDoEvents(1); }));
    }
};
Avanti Piantato() {
    const Step passo = [] { return SafeDoEvents(1); };
    const Avanti avanti = SafeDoEvents(1);
    RunStep("Piantato", [&] {
        if (!avanti) return;
    });
    return RunStep("Piantato", passo) == Flow::Next;
}' '#include "common/StradaPerNome.h"'
# A modal form's loop is a pass: a function that shows one answers, and so does a lambda (the
# insert-disc window's shape, kept in a std::function<void()> that drops any answer).
plant ModaleInVoid function 'void Piantato(forms::Form& finestra) {  // PIANTATO
    finestra.ShowModal();
    finestra.Refresh();
}'
plant ModaleSiInVoid function 'void Piantato(forms::Form& finestra) {  // PIANTATO
    finestra.Show(forms::Modal::Yes, nullptr);
    finestra.Refresh();
}'
plant CicloModaleAMano function 'void Piantato(forms::Form& finestra) {  // PIANTATO
    if (forms::Application::Get().RunModal(finestra) == 0) finestra.Refresh();
}'
# A modal loop reached through its address, where the check reads no call of it: a pointer to
# the member, or a std::bind kept in a std::function, and a window touched after it.
plant ModaleDaPuntatore modaladdress 'void Piantato(forms::Form& finestra) {
    int (forms::Form::*mostra)(forms::Form*) = &forms::Form::ShowModal;  // PIANTATO
    if ((finestra.*mostra)(nullptr) == 0) finestra.Refresh();
}'
plant ModaleLegato modaladdress 'void Piantato(forms::Form& finestra) {
    const std::function<int()> mostra = std::bind(&forms::Form::ShowModal, &finestra, nullptr);  // PIANTATO
    if (mostra() == 0) finestra.Refresh();
}'
plant ModaleInUnaLambda lambda 'void Installa(std::function<void()> mostra);
Avanti Piantato(forms::Form& finestra) {
    Installa([&finestra] {
        finestra.Show(forms::Modal::Yes);
    });
    return true;
}'
plant ModaliCheRispondono nothing 'Avanti Piantato(forms::Form& finestra, forms::QuestionForm& domanda) {
    if (!MostraModale(finestra)) return false;
    if (domanda.ShowQuestion() == 0) return true;
    finestra.Show();
    finestra.Show(forms::Modal::No, nullptr);
    finestra.Refresh();
    return true;
}'
# A method by name made by a helper other than MetodoPerNome: the helper's lambda drops what
# the road answers, and the road's name is known nowhere. MetodoPerNome itself is called
# only as the method of a registration that writes the name out: wrapped in a helper of one's
# own, given a name the text does not show, or run by a property's getter (GetMember then
# drops its answer), the road is unseen.
plant MetodoDaUnAltroAiuto lambda 'forms::Control::Method MetodoMio(std::function<Avanti()> strada) {
    return [strada](forms::VariantList&) { return forms::Variant(static_cast<bool>(strada())); };
}
class FrmPiantata : public forms::Form {
public:
    FrmPiantata() : forms::Form("FrmPiantata") { RegisterMethod("Strada", MetodoMio([] { return SafeDoEvents(1); })); }
};'
plant MetodoPerNomeAvvolto byname 'forms::Control::Method Avvolto(StradaPerNome strada) {
    return MetodoPerNome(std::move(strada));  // PIANTATO
}
class FrmPiantata : public forms::Form {
public:
    FrmPiantata() : forms::Form("FrmPiantata") {
        RegisterMethod("Strada", Avvolto([](forms::VariantList&) { return SafeDoEvents(1); }));
    }
};' '#include "common/StradaPerNome.h"'
plant NomeDellaStradaNonScritto byname 'class FrmPiantata : public forms::Form {
public:
    explicit FrmPiantata(const std::string& nome) : forms::Form("FrmPiantata") {
        RegisterMethod(nome, MetodoPerNome([](forms::VariantList&) { return SafeDoEvents(1); }));  // PIANTATO
    }
};' '#include "common/StradaPerNome.h"'
plant ProprietaCheCorrePerNome byname 'class FrmPiantata : public forms::Form {
public:
    FrmPiantata() : forms::Form("FrmPiantata") {
        RegisterProperty("Pronta", [] {
            forms::VariantList nessuno;
            return MetodoPerNome([](forms::VariantList&) { return SafeDoEvents(1); })(nessuno);  // PIANTATO
        });
    }
};' '#include "common/StradaPerNome.h"'
plant ProprietaCheCorre lambda 'class FrmPiantata : public forms::Form {
public:
    FrmPiantata() : forms::Form("FrmPiantata") {
        RegisterProperty("Pronta", [] { return forms::Variant(static_cast<bool>(SafeDoEvents(1))); });
    }
};'
# An event whose handler runs the loop, raised by the program's own code: the raise drops
# what the pass answers. The handlers are given in one file and the events raised in others;
# an event pumps by its handler itself, by a handler method it calls, or by raising another
# that pumps. The program raises one through SollevaEvento, which answers; handing the event
# on (to a call, in a copy) is refused too.
printf '%s\n' '#pragma once' '#include <cstdint>' '#include <functional>' '#include "platform/forms/Control.h"' \
  'namespace vek {' 'class CornicePiantata : public forms::Control {' 'public:' '    CornicePiantata();' \
  '    std::function<void(std::int16_t& Index)> PremutoPulsante;' '    std::function<void()> PremutoDalGestore;' \
  '    std::function<void()> Inoltrato;' '    std::function<void()> Quieto;' '    std::function<void()> DaUnaVariabile;' \
  '};' '}  // namespace vek' \
  >"$work/src/piantati/CornicePiantata.h"
plant GestoriDellaCornice nothing 'void Collega(CornicePiantata& cornice, FrmGestita& finestra) {
    cornice.PremutoPulsante = [](std::int16_t&) {
        if (!SafeDoEvents(1)) return;
    };
    cornice.PremutoDalGestore = [&finestra] { finestra.Lista_Click(); };
    cornice.Inoltrato = [&cornice] {
        std::int16_t pulsante = 1;
        cornice.PremutoPulsante(pulsante);
    };
    cornice.Quieto = [&cornice] { cornice.Refresh(); };
    const auto gestore = [] { return SafeDoEvents(1); };
    cornice.DaUnaVariabile = gestore;
}
void Cornice_Click(CornicePiantata& cornice) { cornice.PremutoDalGestore(); }
Avanti Piantato(CornicePiantata& cornice) {
    cornice.Quieto();
    if (!SollevaEvento(cornice, cornice.Inoltrato)) return false;
    return true;
}' '#include "FrmGestita.h"
#include "piantati/CornicePiantata.h"
#include "common/SollevaEvento.h"'
plant EventoSollevato raise 'void Piantato(CornicePiantata& cornice) {
    std::int16_t pulsante = 1;
    cornice.PremutoPulsante(pulsante);  // PIANTATO
    cornice.Refresh();
}' '#include "piantati/CornicePiantata.h"'
plant EventoDelGestore raise 'void Piantato(CornicePiantata& cornice) {
    if (cornice.PremutoDalGestore) cornice.PremutoDalGestore();  // PIANTATO
}' '#include "piantati/CornicePiantata.h"'
plant EventoInoltrato raise 'void Piantato(CornicePiantata& cornice) {
    cornice.Inoltrato();  // PIANTATO
}' '#include "piantati/CornicePiantata.h"'
plant EventoDaUnaVariabile raise 'void Piantato(CornicePiantata& cornice) {
    cornice.DaUnaVariabile();  // PIANTATO
}' '#include "piantati/CornicePiantata.h"'
plant EventoPassatoOltre raise 'void Chiama(const std::function<void()>& evento);
void Piantato(CornicePiantata& cornice) {
    Chiama(cornice.Inoltrato);  // PIANTATO
    const std::function<void()> copia = cornice.Inoltrato;  // PIANTATO
    copia();
}' '#include "piantati/CornicePiantata.h"'
plant ClickPulsanteSollevato raise 'void Collega(FinestraZEL2001& cornice) {
    cornice.ClickPulsante = [](std::int16_t&) {
        if (!SafeDoEvents(1)) return;
    };
}
void Piantato(FinestraZEL2001& cornice) {
    std::int16_t pulsante = 1;
    cornice.ClickPulsante(pulsante);  // PIANTATO
}' '#include "windows/FinestraZEL2001.h"'
# An answering lambda whose answer is dropped where the compiler cannot see it: kept in a
# std::function<void()> (given, held, assigned), or run by std::for_each.
plant RispostaInUnaFunzioneVoid dropped 'void Installa(std::function<void()> poi);
Avanti Piantato() {
    Installa([] { return SafeDoEvents(1); });  // PIANTATO
    std::function<void()> tenuta = [] { return SafeDoEvents(1); };  // PIANTATO
    const auto strada = [] { return SafeDoEvents(1); };
    std::function<void()> altra;
    altra = strada;  // PIANTATO
    tenuta();
    altra();
    return true;
}'
plant RispostePerOgni dropped 'Avanti Piantato(const std::vector<int>& voci) {
    std::for_each(voci.begin(), voci.end(), [](int) { return SafeDoEvents(1); });  // PIANTATO
    return true;
}' '#include <algorithm>'
plant RisposteTenute nothing 'void Installa(std::function<Avanti()> poi);
Avanti Piantato(forms::Form& finestra, const std::vector<int>& voci) {
    Installa([] { return SafeDoEvents(1); });
    const std::function<Avanti()> tenuta = [] { return SafeDoEvents(1); };
    finestra.Activate = [] {
        if (!SafeDoEvents(1)) return;
    };
    std::for_each(voci.begin(), voci.end(), [&finestra](int) { finestra.Refresh(); });
    return tenuta();
}' '#include <algorithm>'
# A file the compiler cannot read fails the check: it would otherwise pass unseen.
plant NonSiLegge unparsed 'void Piantato() {}' '#include "piantati/NonCe.h"'
plant Risponde nothing 'Avanti Piantato() {
    Avanti avanti = true;
    RunSteps("Piantato", {
        [&] { avanti = SafeDoEvents(1); },
        [&] { return Prosegue(SafeDoEvents(1)); },
    });
    if (RunStep("Piantato", [&] { return SafeDoEvents(1); }) == Flow::Exit) return false;
    return avanti;
}'
plant Gestori nothing 'class FrmPiantata : public forms::Form {
public:
    FrmPiantata() : forms::Form("FrmPiantata") {
        Activate = [] {
            if (!SafeDoEvents(1)) return;
        };
    }
    void Lista_Click();
};
void Posta() {
    forms::Application::Get().Post([] {
        if (!SafeDoEvents(1)) return;
    });
}
void FrmPiantata::Lista_Click() {
    RunStep("Lista_Click", [&] {
        if (!SafeDoEvents(1)) return;
    });
}
void Collega(FrmPiantata& finestra) {
    finestra.Activate = [&finestra] { finestra.Lista_Click(); };
}'

# The check reads the snippets in one parse: one file holds them all, each in a namespace of
# its own, its lines marked (#line) as its planted file's, so that the check reports each where
# it stands in that file. Two kinds are read alone, from their planted files: one that must not
# parse, and one that does not build among the others (a member of a class declared elsewhere
# defined in it, which its own namespace may not hold). The file's name is no identifier, so
# no planted file has it.
together=$work/src/piantati/tutti-insieme.cpp
write_together() {  # write_together INDEX...: the file that holds those snippets
  local i inc
  printf '%s\n' "${shared[@]}" >"$together"
  for i in "$@"; do
    [ -n "${includes[$i]}" ] || continue
    printf '#line %d "%s"\n%s\n' $((${#shared[@]} + 1)) "$work/src/piantati/${names[$i]}.cpp" "${includes[$i]}" >>"$together"
  done
  for i in "$@"; do
    inc=0
    [ -z "${includes[$i]}" ] || inc=$(printf '%s\n' "${includes[$i]}" | wc -l)
    printf '#line %d "%s"\nnamespace vek { namespace piantato_%s {\n%s\n} }\n' $((${#shared[@]} + inc + 1)) \
      "$work/src/piantati/${names[$i]}.cpp" "${names[$i]}" "${codes[$i]}" >>"$together"
  done
}
# Each file is compiled with the command of a file of the program, reading the headers of the
# copy.
write_commands() {  # write_commands FILE...
  python3 - "$commands" "$src" "$work/src" "$work/build/compile_commands.json" "$@" <<'PY'
import json, sys
commands, src, copy, out, files = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
model = next(e for e in json.load(open(commands)) if e["file"] == src + "/common/ModDoEvents.cpp")
entries = []
for f in files:
    e = dict(model)
    for key in ("command", "arguments"):
        if key in e:
            if isinstance(e[key], str):
                e[key] = e[key].replace(model["file"], f).replace(f"-I{src} ", f"-I{copy} ")
            else:
                e[key] = [f"-I{copy}" if a == f"-I{src}" else a.replace(model["file"], f) for a in e[key]]
    e["file"] = f
    entries.append(e)
json.dump(entries, open(out, "w"), indent=1)
PY
}

alone=() together_list=()
for i in "${!names[@]}"; do
  if [ "${expected[$i]}" = unparsed ]; then alone+=("$i"); else together_list+=("$i"); fi
done
# One parse finds the snippets that do not build among the others; an error it cannot tell
# to a snippet sends them all alone.
write_together "${together_list[@]}"
write_commands "$together"
: >"$work/parse.query"
clang-query-14 -p "$work/build" -f "$work/parse.query" "$together" >"$work/parse.log" 2>&1 || true
failing=$(sed -nE "s#^$work/src/piantati/([A-Za-z0-9_]+)\\.cpp:[0-9]+:[0-9]+: (fatal )?error:.*#\\1#p" "$work/parse.log" | sort -u)
if grep -E ": (fatal )?error:" "$work/parse.log" | grep -vqE "^$work/src/piantati/[A-Za-z0-9_]+\\.cpp:"; then
  echo "note: the snippets do not build together, each is read alone:"; grep -E ": (fatal )?error:" "$work/parse.log" | head -5
  alone=("${!names[@]}") together_list=()
elif [ -n "$failing" ]; then
  kept=()
  for i in "${together_list[@]}"; do
    if grep -qxF "${names[$i]}" <<<"$failing"; then alone+=("$i"); else kept+=("$i"); fi
  done
  together_list=("${kept[@]}")
fi
files=()
if [ ${#together_list[@]} -gt 0 ]; then write_together "${together_list[@]}"; files+=("$together"); else rm -f "$together"; fi
for i in "${alone[@]}"; do
  echo "read alone: ${names[$i]}"
  files+=("$work/src/piantati/${names[$i]}.cpp")
done
write_commands "${files[@]}"

bash "$check" "$work/build" "$work/src" >"$work/out.log" 2>&1 || true
checked=yes
failures=0
for i in "${!names[@]}"; do
  name=${names[$i]} kind=${expected[$i]}
  reported=$(grep -F "src/piantati/$name.cpp:" "$work/out.log" || true)
  if [ "$kind" = nothing ]; then
    if [ -n "$reported" ]; then echo "FAIL: $name is reported:"; echo "$reported"; failures=$((failures + 1)); continue; fi
  else
    case $kind in
      steps) message="their answer dropped" ;;
      call) message="is called directly" ;;
      raise) message="is raised by the program's own code" ;;
      byname) message="made elsewhere than in its registration" ;;
      dropped) message="an answer dropped" ;;
      modaladdress) message="reached through its address" ;;
      unparsed) message="error:" ;;
      *) message="a $kind that" ;;
    esac
    if ! grep -q "$message" <<<"$reported"; then
      echo "FAIL: $name is not reported as a $kind:"; cat "$work/out.log"; failures=$((failures + 1)); continue
    fi
    marked=$( (grep -n "// PIANTATO" "$work/src/piantati/$name.cpp" || true) | cut -d: -f1 | sort)
    if [ -n "$marked" ] && [ "$(sed -nE "s#.*src/piantati/$name\.cpp:([0-9]+):.*#\1#p" <<<"$reported" | sort -u)" != "$marked" ]; then
      echo "FAIL: $name is reported elsewhere than on its planted lines:"; echo "$reported"; failures=$((failures + 1)); continue
    fi
  fi
  echo "ok: $name"
done
if ! grep -q "did not parse" "$work/out.log"; then echo "FAIL: the unread file is not told:"; cat "$work/out.log"; failures=$((failures + 1)); fi
unread=$(grep -E ": (fatal )?error:" "$work/out.log" | grep -v "src/piantati/NonSiLegge\.cpp:" || true)
if [ -n "$unread" ]; then echo "FAIL: a planted file did not parse:"; echo "$unread"; failures=$((failures + 1)); fi
if [ $failures -gt 0 ]; then
  echo "$failures planted form(s) not handled"
  exit 1
fi
