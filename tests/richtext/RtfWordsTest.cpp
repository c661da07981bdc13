// The RTF reader's control words: every word it knows, in every place it can stand (with
// and without a number, inside its own group, in the font and colour tables, in a
// picture), reads to the document recorded here; and words that merely look like them
// (a letter more or less, capitals) read as the words they are.
#include <gtest/gtest.h>

#include <span>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/richtext/detail/Codepage.h"
#include "platform/richtext/detail/Rtf.h"

namespace vek::richtext::detail {
namespace {

// Every character with every format field that differs from a new format's, runs of
// equal format together, then the fonts, colours and pictures the read declared.
std::string Describe(std::string_view rtf) {
    // The context is built anew for each call because ReadRtf changes it: the fonts and colours
    // printed at the end come from ctx, not from the result. A shared context would carry one
    // word's font table into the next word's reading, and the rows would depend on the order of
    // the words.
    RtfContext ctx = DefaultRtfContext();
    CollectingReporter reporter;
    const RtfResult r = ReadRtf(rtf, ctx, reporter);
    const Document& doc = r.doc;
    std::ostringstream out;
    // A new format to compare against. Size, colour and alignment are printed only when they
    // differ from it; the other fields are printed when they are not zero, false or empty.
    const Format d;
    std::size_t i = 0;
    // An empty document skips this loop and prints no brackets at all, only the fonts, the word
    // colors and whatever follows.
    while (i < doc.Length()) {
        // The run starts at i itself, so the inner loop takes at least one character, and i moves
        // on when it is set to j. Two neighbouring runs can print the same fields if their formats
        // differ in something not printed here, and the split into brackets still shows it.
        std::size_t j = i;
        while (j < doc.Length() && doc.fmt[j] == doc.fmt[i]) ++j;
        out << "[";
        for (std::size_t k = i; k < j; ++k) {
            // Plain printable ASCII is written as it is, and everything else as its code in hex
            // between angle brackets. That keeps control characters and look-alikes apart in a
            // row: a tab is <9>, a paragraph end <d><a>, an en dash <2013>, and the character that
            // holds a picture's place <f0000>.
            const char32_t c = doc.text[k];
            if (c >= 0x20 && c < 0x7F) {
                out << static_cast<char>(c);
            } else {
                // The cast is needed because since C++20 a char stream refuses a char32_t. Setting
                // std::dec again matters as much: std::hex stays on the stream, so without the
                // reset the sizes and indents printed later would come out in hex.
                out << "<" << std::hex << static_cast<std::uint32_t>(c) << std::dec << ">";
            }
        }
        // The first character's format stands for the whole run, since the loop above stopped at
        // the first one that differs.
        const Format& f = doc.At(i);
        // The name is looked up in the document's own font list, which f.font indexes. The f0=,
        // f1= entries printed at the end are keyed by the number the RTF gives the font, so the
        // two need not agree. The name is printed even for the default font.
        out << "|" << doc.fonts[f.font];
        // The number is the one given to \fs. The \fs row shows its edges: \fs7 prints fs7, \fs0
        // and \fs-3 are both raised to fs2, and a bare \fs goes back to the default size, so
        // nothing is printed for it.
        if (f.size != d.size) out << " fs" << f.size;
        if (f.bold) out << " b";
        if (f.italic) out << " i";
        if (f.underline) out << " ul";
        if (f.strike) out << " strike";
        if (f.smallcaps) out << " scaps";
        if (f.caps) out << " caps";
        // No recorded row shows this mark, because text under \v does not reach the document: the
        // \v row holds only a and c, the letters before the first \v and after \v0. If the mark
        // turned up, hidden text would have started to be kept.
        if (f.hidden) out << " v";
        // Printed in hex in the same byte order as the colours at the end, with red lowest. The
        // \cf row shows no colour: entry 0 is the default colour, and 7 and -3 lie outside the two
        // entries that InText declares.
        if (f.color != d.color) out << " cf" << std::hex << f.color << std::dec;
        if (f.offset) out << " up" << f.offset;
        if (f.link) out << " L" << f.link;
        // The alignment is printed as the number behind the enum: 1 for \qr, 2 for \qc and 3 for
        // \qj, with \ql being the default and so silent. Reordering the enum would break these
        // rows though the reader still worked.
        if (f.align != d.align) out << " q" << static_cast<int>(f.align);
        // The three indents may be negative, as \li-3 prints li-3. The two spacings may not: \sb-3
        // and \sa-3 read as 0, so the last letter of their rows shows no field.
        if (f.left_indent) out << " li" << f.left_indent;
        if (f.right_indent) out << " ri" << f.right_indent;
        if (f.first_indent) out << " fi" << f.first_indent;
        if (f.space_before) out << " sb" << f.space_before;
        if (f.space_after) out << " sa" << f.space_after;
        // Tab stops are printed in the order the set holds them. The \tx row shows that a stop is
        // added to those before it, that the set stays sorted, that equal stops are kept and that
        // a negative one reads as 0: after 0, 0 and 7, \tx-3 gives tx0 tx0 tx0 tx7. The group's
        // extra stop is gone again at f.
        for (std::int32_t t : doc.tab_sets[f.tabs]) out << " tx" << t;
        out << "]";
        i = j;
    }
    // Read from ctx after the call, so this shows both what the default context held and what the
    // font table added. Text without a font table still prints f0=Times New Roman; in the \f row
    // of the second table a bare \f stands for number 0, so Arial replaces that entry.
    for (const auto& [index, name] : ctx.fonts) out << " f" << index << "=" << name;
    // The heading is printed even when no colour follows, so an emptied table can be told from an
    // untouched one: \colortbl in running text starts a new table, and its row ends in a bare
    // colors. Red is the lowest byte, so \red9 gives 9, \green9 gives 900 and \blue9 gives 90000.
    out << " colors";
    for (gfx::Color c : ctx.colors) out << " " << std::hex << c << std::dec;
    // The size is the one after scaling. InTables asks for 30 by 45 twips; five percent of these
    // would be 1.5 and 2.25, yet the \picscalex and \picscaley rows both record 15, so a least
    // size applies rather than the plain product.
    for (const Picture& p : doc.objects) out << " pict:" << p.blip << "," << p.width_twips << "x" << p.height_twips;
    // Only the fact that something was reported is recorded, not the message or how many there
    // were, so rewording a report does not disturb the rows.
    if (!reporter.entries.empty()) out << " reported";
    return out.str();
}

// The word in running text, bare and with numbers, and opening a group.
std::string InText(const std::string& w) {
    // The letters mark the places: b follows the bare word, c the word with 0, d with 7, e the
    // bare word opening a group, f the end of that group and g the word with -3. For \b this reads
    // b bold, c plain and the rest bold. The blank after a word belongs to the word, so it is not
    // in the text. The colour table in front gives \cf something to choose from and \colortbl
    // something to clear.
    return Describe("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}a\\" + w + " b\\" + w + "0 c\\" + w + "7 d{\\" + w +
                    " e}f\\" + w + "-3 g}");
}

// The word in the font table, the colour table and a picture.
std::string InTables(const std::string& w) {
    // The bare word stands before a font name, then with 2 in the next font, 9 in a colour entry
    // and 5 in a picture. The byte \'80 afterwards shows the code page: it reads as <20ac> under
    // the usual one, but stays <80> once \fcharset2 has marked font 2 as a symbol font. In the
    // picture \bin5 takes the five bytes \pngb as data, so \pngblip is not seen and the kind
    // recorded is wmf.
    return Describe("{\\rtf1{\\fonttbl{\\f1\\" + w + " Arial;}{\\f2\\" + w + "2 Symbol;}}{\\colortbl;\\" + w +
                    "9;}\\f2 \\'80\\f1 {\\pict\\" + w + "5 \\pngblip\\picwgoal30\\pichgoal45 00}z}");
}

// A word added here needs a row in both tables below, and so does each variant that
// WordsAndNearMisses makes of it; the tests name those that are missing. The order does not
// matter.
const char* const kWords[] = {
    "fonttbl", "colortbl", "pict", "field", "object", "fldrslt", "result", "shppict", "vklink", "u", "uc", "f",
    "fcharset", "red", "green", "blue", "pngblip", "jpegblip", "dibitmap", "wbitmap", "emfblip", "wmetafile",
    "picw", "pich", "picwgoal", "pichgoal", "picscalex", "picscaley", "bin", "par", "sect", "page", "row", "line",
    "tab", "cell", "emdash", "endash", "lquote", "rquote", "ldblquote", "rdblquote", "bullet", "emspace", "enspace",
    "qmspace", "plain", "pard", "deff", "fs", "b", "i", "ul", "uld", "uldb", "ulw", "uldash", "ulth", "ulwave",
    "uldashd", "uldashdd", "ulhwave", "ulnone", "strike", "striked", "scaps", "caps", "v", "cf", "up", "dn",
    "super", "sub", "nosupersub", "ql", "qr", "qc", "qj", "li", "ri", "fi", "sb", "sa", "tx", "tb",
    "stylesheet", "info", "header", "footer", "headerl", "headerr", "headerf", "footerl", "footerr", "footerf",
    "footnote", "annotation", "pn", "pntext", "pntxta", "pntxtb", "listtable", "listoverridetable", "revtbl",
    "rsidtbl", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore", "fldinst",
    "nonshppict", "shp", "objdata", "bkmkstart", "bkmkend", "xe", "tc", "template", "filetbl", "generator", "txe",
    "atnid", "atnauthor", "mmathPr", "pgdsctbl", "listtext", "userprops", "docvar", "fchars", "lchars", "ftnsep",
    "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "comment", "subject", "title", "author", "operator",
    "keywords", "doccomm", "company", "category"};

// Each word, a letter more, a letter less, capitalised, all capitals.
std::vector<std::string> WordsAndNearMisses() {
    // The list may hold a word more than once: uldashd cut by a letter is uldash, which is also a
    // word of its own. That does no harm, as the callers only ask whether each entry has a row.
    std::vector<std::string> out;
    // The loop variable is a std::string built from the char pointer, which is what lets the lines
    // below add letters and cut one off.
    for (const std::string w : kWords) {
        out.push_back(w);
        out.push_back(w + "x");
        out.push_back("x" + w);
        // One-letter words such as b or u are not cut. The result would be an empty name, which is
        // no word to read, and since Check splits its rows at blanks, no row could ever hold it.
        if (w.size() > 1) out.push_back(w.substr(0, w.size() - 1));
        std::string up = w;
        // The first letter exists because no entry of kWords is empty. The cast to unsigned char
        // is there because std::toupper is undefined for negative values other than EOF, which a
        // plain char can hold.
        up[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(up[0])));
        out.push_back(up);
        // Goes on from the capitalised copy and changes it in place; the one already pushed is a
        // separate string and stays as it was. mmathPr gives MmathPr and then MMATHPR, while a
        // one-letter word gives the same capital twice.
        for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out.push_back(up);
    }
    return out;
}

// One row: a group of words that all read to exactly the same description. If a change to the
// reader alters just some of a row's words, those have to move to a row of their own.
struct Reading {
    // Long lists are written as several literals that the compiler joins, so each piece but the
    // last must end in a blank. Without it the last word of one piece and the first of the next
    // would fuse into a word that is not in the list, and both would be missing.
    const char* words;  // separated by blanks
    // Compared character for character with what Describe returns, so any change to its output
    // format means recording both tables anew.
    const char* document;
};

// Every word of WordsAndNearMisses() in running text, grouped by what it reads to.
const Reading kInText[] = {
        {"emspace enspace qmspace",
         R"([a b c d ef g|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"endash",
         R"([a<2013>b<2013>c<2013>d<2013>ef<2013>g|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"emdash",
         R"([a<2014>b<2014>c<2014>d<2014>ef<2014>g|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"lquote",
         R"([a<2018>b<2018>c<2018>d<2018>ef<2018>g|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"rquote",
         R"([a<2019>b<2019>c<2019>d<2019>ef<2019>g|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"ldblquote",
         R"([a<201c>b<201c>c<201c>d<201c>ef<201c>g|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"rdblquote",
         R"([a<201d>b<201d>c<201d>d<201d>ef<201d>g|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"bullet",
         R"([a<2022>b<2022>c<2022>d<2022>ef<2022>g|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"tab cell",
         R"([a<9>b<9>c<9>d<9>ef<9>g|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"line",
         R"([a<b>b<b>c<b>d<b>ef<b>g|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"par sect page row",
         R"([a<d><a>b<d><a>c<d><a>d<d><a>ef<d><a>g|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"fonttblx xfonttbl fonttb Fonttbl FONTTBL colortblx xcolortbl colortb Colortbl COLORTBL pictx "
         "xpict pic Pict PICT fieldx xfield fiel Field FIELD objectx xobject objec Object OBJECT fldrslt "
         "fldrsltx xfldrslt fldrsl Fldrslt FLDRSLT result resultx xresult resul Result RESULT shppict "
         "shppictx xshppict shppic Shppict SHPPICT vklinkx xvklink vklin Vklink VKLINK ux xu U uc ucx "
         "xuc Uc UC f fx xf F fcharset fcharsetx xfcharset fcharse Fcharset FCHARSET red redx xred re "
         "Red RED green greenx xgreen gree Green GREEN blue bluex xblue blu Blue BLUE pngblip pngblipx "
         "xpngblip pngbli Pngblip PNGBLIP jpegblip jpegblipx xjpegblip jpegbli Jpegblip JPEGBLIP dibitmap "
         "dibitmapx xdibitmap dibitma Dibitmap DIBITMAP wbitmap wbitmapx xwbitmap wbitma Wbitmap WBITMAP "
         "emfblip emfblipx xemfblip emfbli Emfblip EMFBLIP wmetafile wmetafilex xwmetafile wmetafil Wmetafile "
         "WMETAFILE picw picwx xpicw Picw PICW pich pichx xpich Pich PICH picwgoal picwgoalx xpicwgoal "
         "picwgoa Picwgoal PICWGOAL pichgoal pichgoalx xpichgoal pichgoa Pichgoal PICHGOAL picscalex "
         "picscalexx xpicscalex picscale Picscalex PICSCALEX picscaley picscaleyx xpicscaley Picscaley "
         "PICSCALEY binx xbin bi Bin BIN parx xpar pa Par PAR sectx xsect sec Sect SECT pagex xpage pag "
         "Page PAGE rowx xrow ro Row ROW linex xline lin Line LINE tabx xtab ta Tab TAB cellx xcell cel "
         "Cell CELL emdashx xemdash emdas Emdash EMDASH endashx xendash endas Endash ENDASH lquotex xlquote "
         "lquot Lquote LQUOTE rquotex xrquote rquot Rquote RQUOTE ldblquotex xldblquote ldblquot Ldblquote "
         "LDBLQUOTE rdblquotex xrdblquote rdblquot Rdblquote RDBLQUOTE bulletx xbullet bulle Bullet BULLET "
         "emspacex xemspace emspac Emspace EMSPACE enspacex xenspace enspac Enspace ENSPACE qmspacex "
         "xqmspace qmspac Qmspace QMSPACE plain plainx xplain plai Plain PLAIN pard pardx xpard Pard "
         "PARD deff deffx xdeff def Deff DEFF fsx xfs Fs FS bx xb B ix xi I ulx xul Ul UL uldx xuld Uld "
         "ULD uldbx xuldb Uldb ULDB ulwx xulw Ulw ULW uldashx xuldash uldas Uldash ULDASH ulthx xulth "
         "ult Ulth ULTH ulwavex xulwave ulwav Ulwave ULWAVE uldashdx xuldashd Uldashd ULDASHD uldashddx "
         "xuldashdd Uldashdd ULDASHDD ulhwavex xulhwave ulhwav Ulhwave ULHWAVE ulnone ulnonex xulnone "
         "ulnon Ulnone ULNONE strikex xstrike strik Strike STRIKE strikedx xstriked Striked STRIKED scapsx "
         "xscaps scap Scaps SCAPS capsx xcaps cap Caps CAPS vx xv V cf cfx xcf c Cf CF upx xup Up UP "
         "dnx xdn d Dn DN superx xsuper supe Super SUPER subx xsub su Sub SUB nosupersub nosupersubx "
         "xnosupersub nosupersu Nosupersub NOSUPERSUB ql qlx xql q Ql QL qrx xqr Qr QR qcx xqc Qc QC "
         "qjx xqj Qj QJ lix xli l Li LI rix xri r Ri RI fix xfi Fi FI sbx xsb s Sb SB sax xsa Sa SA txx "
         "xtx t Tx TX tbx xtb Tb TB stylesheetx xstylesheet styleshee Stylesheet STYLESHEET infox xinfo "
         "inf Info INFO headerx xheader heade Header HEADER footerx xfooter foote Footer FOOTER headerlx "
         "xheaderl Headerl HEADERL headerrx xheaderr Headerr HEADERR headerfx xheaderf Headerf HEADERF "
         "footerlx xfooterl Footerl FOOTERL footerrx xfooterr Footerr FOOTERR footerfx xfooterf Footerf "
         "FOOTERF footnotex xfootnote footnot Footnote FOOTNOTE annotationx xannotation annotatio Annotation "
         "ANNOTATION pnx xpn p Pn PN pntextx xpntext pntex Pntext PNTEXT pntxtax xpntxta pntxt Pntxta "
         "PNTXTA pntxtbx xpntxtb Pntxtb PNTXTB listtablex xlisttable listtabl Listtable LISTTABLE listoverridetablex "
         "xlistoverridetable listoverridetabl Listoverridetable LISTOVERRIDETABLE revtblx xrevtbl revtb "
         "Revtbl REVTBL rsidtblx xrsidtbl rsidtb Rsidtbl RSIDTBL xmlnstblx xxmlnstbl xmlnstb Xmlnstbl "
         "XMLNSTBL themedatax xthemedata themedat Themedata THEMEDATA colorschememappingx xcolorschememapping "
         "colorschememappin Colorschememapping COLORSCHEMEMAPPING latentstylesx xlatentstyles latentstyle "
         "Latentstyles LATENTSTYLES datastorex xdatastore datastor Datastore DATASTORE fldinstx xfldinst "
         "fldins Fldinst FLDINST nonshppictx xnonshppict nonshppic Nonshppict NONSHPPICT shpx xshp sh "
         "Shp SHP objdatax xobjdata objdat Objdata OBJDATA bkmkstartx xbkmkstart bkmkstar Bkmkstart BKMKSTART "
         "bkmkendx xbkmkend bkmken Bkmkend BKMKEND xex xxe x Xe XE tcx xtc Tc TC templatex xtemplate "
         "templat Template TEMPLATE filetblx xfiletbl filetb Filetbl FILETBL generatorx xgenerator generato "
         "Generator GENERATOR txex xtxe Txe TXE atnidx xatnid atni Atnid ATNID atnauthorx xatnauthor "
         "atnautho Atnauthor ATNAUTHOR mmathPrx xmmathPr mmathP MmathPr MMATHPR pgdsctblx xpgdsctbl pgdsctb "
         "Pgdsctbl PGDSCTBL listtextx xlisttext listtex Listtext LISTTEXT userpropsx xuserprops userprop "
         "Userprops USERPROPS docvarx xdocvar docva Docvar DOCVAR fcharsx xfchars fchar Fchars FCHARS "
         "lcharsx xlchars lchar Lchars LCHARS ftnsepx xftnsep ftnse Ftnsep FTNSEP ftnsepcx xftnsepc Ftnsepc "
         "FTNSEPC ftncnx xftncn ftnc Ftncn FTNCN aftnsepx xaftnsep aftnse Aftnsep AFTNSEP aftnsepcx xaftnsepc "
         "Aftnsepc AFTNSEPC aftncnx xaftncn aftnc Aftncn AFTNCN commentx xcomment commen Comment COMMENT "
         "subjectx xsubject subjec Subject SUBJECT titlex xtitle titl Title TITLE authorx xauthor autho "
         "Author AUTHOR operatorx xoperator operato Operator OPERATOR keywordsx xkeywords keyword Keywords "
         "KEYWORDS doccommx xdoccomm doccom Doccomm DOCCOMM companyx xcompany compan Company COMPANY "
         "categoryx xcategory categor Category CATEGORY",
         R"([abcdefg|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"bin",
         R"([abcefg|Times New Roman] f0=Times New Roman colors ff000000 ff reported)"},
        {"vklink",
         R"([abc|Times New Roman][d|Times New Roman L7][e|Times New Roman][f|Times New Roman L7][g|Times New Roman L-3] f0=Times New Roman colors ff000000 ff)"},
        {"fi",
         R"([abc|Times New Roman][d|Times New Roman fi7][e|Times New Roman][f|Times New Roman fi7][g|Times New Roman fi-3] f0=Times New Roman colors ff000000 ff)"},
        {"li",
         R"([abc|Times New Roman][d|Times New Roman li7][e|Times New Roman][f|Times New Roman li7][g|Times New Roman li-3] f0=Times New Roman colors ff000000 ff)"},
        {"ri",
         R"([abc|Times New Roman][d|Times New Roman ri7][e|Times New Roman][f|Times New Roman ri7][g|Times New Roman ri-3] f0=Times New Roman colors ff000000 ff)"},
        {"sa",
         R"([abc|Times New Roman][d|Times New Roman sa7][e|Times New Roman][f|Times New Roman sa7][g|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"sb",
         R"([abc|Times New Roman][d|Times New Roman sb7][e|Times New Roman][f|Times New Roman sb7][g|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"fs",
         R"([ab|Times New Roman][c|Times New Roman fs2][d|Times New Roman fs7][e|Times New Roman][f|Times New Roman fs7][g|Times New Roman fs2] f0=Times New Roman colors ff000000 ff)"},
        {"v",
         R"([ac|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"u",
         R"([af<fffd>|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"colortbl",
         R"([a|Times New Roman] f0=Times New Roman colors)"},
        {"fonttbl pict field object stylesheet info header footer headerl headerr headerf footerl footerr "
         "footerf footnote annotation pn pntext pntxta pntxtb listtable listoverridetable revtbl rsidtbl "
         "xmlnstbl themedata colorschememapping latentstyles datastore fldinst nonshppict shp objdata "
         "bkmkstart bkmkend xe tc template filetbl generator txe atnid atnauthor mmathPr pgdsctbl listtext "
         "userprops docvar fchars lchars ftnsep ftnsepc ftncn aftnsep aftnsepc aftncn comment subject "
         "title author operator keywords doccomm company category",
         R"([a|Times New Roman] f0=Times New Roman colors ff000000 ff)"},
        {"qr",
         R"([a|Times New Roman][bcdefg|Times New Roman q1] f0=Times New Roman colors ff000000 ff)"},
        {"qc",
         R"([a|Times New Roman][bcdefg|Times New Roman q2] f0=Times New Roman colors ff000000 ff)"},
        {"qj",
         R"([a|Times New Roman][bcdefg|Times New Roman q3] f0=Times New Roman colors ff000000 ff)"},
        {"sub",
         R"([a|Times New Roman][bcdefg|Times New Roman up-4] f0=Times New Roman colors ff000000 ff)"},
        {"super",
         R"([a|Times New Roman][bcdefg|Times New Roman up8] f0=Times New Roman colors ff000000 ff)"},
        {"b",
         R"([a|Times New Roman][b|Times New Roman b][c|Times New Roman][defg|Times New Roman b] f0=Times New Roman colors ff000000 ff)"},
        {"caps",
         R"([a|Times New Roman][b|Times New Roman caps][c|Times New Roman][defg|Times New Roman caps] f0=Times New Roman colors ff000000 ff)"},
        {"i",
         R"([a|Times New Roman][b|Times New Roman i][c|Times New Roman][defg|Times New Roman i] f0=Times New Roman colors ff000000 ff)"},
        {"scaps",
         R"([a|Times New Roman][b|Times New Roman scaps][c|Times New Roman][defg|Times New Roman scaps] f0=Times New Roman colors ff000000 ff)"},
        {"strike striked",
         R"([a|Times New Roman][b|Times New Roman strike][c|Times New Roman][defg|Times New Roman strike] f0=Times New Roman colors ff000000 ff)"},
        {"tx tb",
         R"([a|Times New Roman][b|Times New Roman tx0][c|Times New Roman tx0 tx0][d|Times New Roman tx0 tx0 tx7][e|Times New Roman tx0 tx0 tx0 tx7][f|Times New Roman tx0 tx0 tx7][g|Times New Roman tx0 tx0 tx0 tx7] f0=Times New Roman colors ff000000 ff)"},
        {"ul uld uldb ulw uldash ulth ulwave uldashd uldashdd ulhwave",
         R"([a|Times New Roman][b|Times New Roman ul][c|Times New Roman][defg|Times New Roman ul] f0=Times New Roman colors ff000000 ff)"},
        {"dn",
         R"([a|Times New Roman][b|Times New Roman up-6][c|Times New Roman][d|Times New Roman up-7][e|Times New Roman up-6][f|Times New Roman up-7][g|Times New Roman up3] f0=Times New Roman colors ff000000 ff)"},
        {"up",
         R"([a|Times New Roman][b|Times New Roman up6][c|Times New Roman][d|Times New Roman up7][e|Times New Roman up6][f|Times New Roman up7][g|Times New Roman up-3] f0=Times New Roman colors ff000000 ff)"},
};

// The same in the tables and in a picture.
const Reading kInTables[] = {
        {"f",
         R"([<20ac><f0000>z|Symbol] f0=Arial f2=Symbol colors ff000000 ff000000 pict:png,30x45 reported)"},
        {"colortbl",
         R"([<20ac>z|Times New Roman] f0=Times New Roman colors)"},
        {"pict stylesheet info header footer headerl headerr headerf footerl footerr footerf footnote "
         "annotation pn pntext pntxta pntxtb listtable listoverridetable revtbl rsidtbl xmlnstbl themedata "
         "colorschememapping latentstyles datastore fldinst nonshppict shp objdata bkmkstart bkmkend "
         "xe tc template filetbl generator txe atnid atnauthor mmathPr pgdsctbl listtext userprops docvar "
         "fchars lchars ftnsep ftnsepc ftncn aftnsep aftnsepc aftncn comment subject title author operator "
         "keywords doccomm company category",
         R"([<20ac>z|Times New Roman] f0=Times New Roman colors ff000000)"},
        {"red",
         R"([<20ac>|Symbol][<f0000>z|Arial] f0=Times New Roman f1=Arial f2=Symbol colors ff000000 9 pict:png,30x45 reported)"},
        {"green",
         R"([<20ac>|Symbol][<f0000>z|Arial] f0=Times New Roman f1=Arial f2=Symbol colors ff000000 900 pict:png,30x45 reported)"},
        {"blue",
         R"([<20ac>|Symbol][<f0000>z|Arial] f0=Times New Roman f1=Arial f2=Symbol colors ff000000 90000 pict:png,30x45 reported)"},
        {"picscalex",
         R"([<20ac>|Symbol][<f0000>z|Arial] f0=Times New Roman f1=Arial f2=Symbol colors ff000000 ff000000 pict:png,15x45 reported)"},
        {"picscaley",
         R"([<20ac>|Symbol][<f0000>z|Arial] f0=Times New Roman f1=Arial f2=Symbol colors ff000000 ff000000 pict:png,30x15 reported)"},
        {"fonttblx xfonttbl fonttb Fonttbl FONTTBL colortblx xcolortbl colortb Colortbl COLORTBL pictx "
         "xpict pic Pict PICT field fieldx xfield fiel Field FIELD object objectx xobject objec Object "
         "OBJECT fldrslt fldrsltx xfldrslt fldrsl Fldrslt FLDRSLT result resultx xresult resul Result "
         "RESULT shppict shppictx xshppict shppic Shppict SHPPICT vklink vklinkx xvklink vklin Vklink "
         "VKLINK ux xu U uc ucx xuc Uc UC fx xf F fcharsetx xfcharset fcharse Fcharset FCHARSET redx "
         "xred re Red RED greenx xgreen gree Green GREEN bluex xblue blu Blue BLUE pngblip pngblipx xpngblip "
         "pngbli Pngblip PNGBLIP jpegblip jpegblipx xjpegblip jpegbli Jpegblip JPEGBLIP dibitmap dibitmapx "
         "xdibitmap dibitma Dibitmap DIBITMAP wbitmap wbitmapx xwbitmap wbitma Wbitmap WBITMAP emfblip "
         "emfblipx xemfblip emfbli Emfblip EMFBLIP wmetafile wmetafilex xwmetafile wmetafil Wmetafile "
         "WMETAFILE picw picwx xpicw Picw PICW pich pichx xpich Pich PICH picwgoal picwgoalx xpicwgoal "
         "picwgoa Picwgoal PICWGOAL pichgoal pichgoalx xpichgoal pichgoa Pichgoal PICHGOAL picscalexx "
         "xpicscalex picscale Picscalex PICSCALEX picscaleyx xpicscaley Picscaley PICSCALEY binx xbin "
         "bi Bin BIN par parx xpar pa Par PAR sect sectx xsect sec Sect SECT page pagex xpage pag Page "
         "PAGE row rowx xrow ro Row ROW line linex xline lin Line LINE tab tabx xtab ta Tab TAB cell "
         "cellx xcell cel Cell CELL emdash emdashx xemdash emdas Emdash EMDASH endash endashx xendash "
         "endas Endash ENDASH lquote lquotex xlquote lquot Lquote LQUOTE rquote rquotex xrquote rquot "
         "Rquote RQUOTE ldblquote ldblquotex xldblquote ldblquot Ldblquote LDBLQUOTE rdblquote rdblquotex "
         "xrdblquote rdblquot Rdblquote RDBLQUOTE bullet bulletx xbullet bulle Bullet BULLET emspace "
         "emspacex xemspace emspac Emspace EMSPACE enspace enspacex xenspace enspac Enspace ENSPACE qmspace "
         "qmspacex xqmspace qmspac Qmspace QMSPACE plain plainx xplain plai Plain PLAIN pard pardx xpard "
         "Pard PARD deff deffx xdeff def Deff DEFF fs fsx xfs Fs FS b bx xb B i ix xi I ul ulx xul Ul "
         "UL uld uldx xuld Uld ULD uldb uldbx xuldb Uldb ULDB ulw ulwx xulw Ulw ULW uldash uldashx xuldash "
         "uldas Uldash ULDASH ulth ulthx xulth ult Ulth ULTH ulwave ulwavex xulwave ulwav Ulwave ULWAVE "
         "uldashd uldashdx xuldashd Uldashd ULDASHD uldashdd uldashddx xuldashdd Uldashdd ULDASHDD ulhwave "
         "ulhwavex xulhwave ulhwav Ulhwave ULHWAVE ulnone ulnonex xulnone ulnon Ulnone ULNONE strike "
         "strikex xstrike strik Strike STRIKE striked strikedx xstriked Striked STRIKED scaps scapsx "
         "xscaps scap Scaps SCAPS caps capsx xcaps cap Caps CAPS v vx xv V cf cfx xcf c Cf CF up upx "
         "xup Up UP dn dnx xdn d Dn DN super superx xsuper supe Super SUPER sub subx xsub su Sub SUB "
         "nosupersub nosupersubx xnosupersub nosupersu Nosupersub NOSUPERSUB ql qlx xql q Ql QL qr qrx "
         "xqr Qr QR qc qcx xqc Qc QC qj qjx xqj Qj QJ li lix xli l Li LI ri rix xri r Ri RI fi fix xfi "
         "Fi FI sb sbx xsb s Sb SB sa sax xsa Sa SA tx txx xtx t Tx TX tb tbx xtb Tb TB stylesheetx xstylesheet "
         "styleshee Stylesheet STYLESHEET infox xinfo inf Info INFO headerx xheader heade Header HEADER "
         "footerx xfooter foote Footer FOOTER headerlx xheaderl Headerl HEADERL headerrx xheaderr Headerr "
         "HEADERR headerfx xheaderf Headerf HEADERF footerlx xfooterl Footerl FOOTERL footerrx xfooterr "
         "Footerr FOOTERR footerfx xfooterf Footerf FOOTERF footnotex xfootnote footnot Footnote FOOTNOTE "
         "annotationx xannotation annotatio Annotation ANNOTATION pnx xpn p Pn PN pntextx xpntext pntex "
         "Pntext PNTEXT pntxtax xpntxta pntxt Pntxta PNTXTA pntxtbx xpntxtb Pntxtb PNTXTB listtablex "
         "xlisttable listtabl Listtable LISTTABLE listoverridetablex xlistoverridetable listoverridetabl "
         "Listoverridetable LISTOVERRIDETABLE revtblx xrevtbl revtb Revtbl REVTBL rsidtblx xrsidtbl rsidtb "
         "Rsidtbl RSIDTBL xmlnstblx xxmlnstbl xmlnstb Xmlnstbl XMLNSTBL themedatax xthemedata themedat "
         "Themedata THEMEDATA colorschememappingx xcolorschememapping colorschememappin Colorschememapping "
         "COLORSCHEMEMAPPING latentstylesx xlatentstyles latentstyle Latentstyles LATENTSTYLES datastorex "
         "xdatastore datastor Datastore DATASTORE fldinstx xfldinst fldins Fldinst FLDINST nonshppictx "
         "xnonshppict nonshppic Nonshppict NONSHPPICT shpx xshp sh Shp SHP objdatax xobjdata objdat Objdata "
         "OBJDATA bkmkstartx xbkmkstart bkmkstar Bkmkstart BKMKSTART bkmkendx xbkmkend bkmken Bkmkend "
         "BKMKEND xex xxe x Xe XE tcx xtc Tc TC templatex xtemplate templat Template TEMPLATE filetblx "
         "xfiletbl filetb Filetbl FILETBL generatorx xgenerator generato Generator GENERATOR txex xtxe "
         "Txe TXE atnidx xatnid atni Atnid ATNID atnauthorx xatnauthor atnautho Atnauthor ATNAUTHOR mmathPrx "
         "xmmathPr mmathP MmathPr MMATHPR pgdsctblx xpgdsctbl pgdsctb Pgdsctbl PGDSCTBL listtextx xlisttext "
         "listtex Listtext LISTTEXT userpropsx xuserprops userprop Userprops USERPROPS docvarx xdocvar "
         "docva Docvar DOCVAR fcharsx xfchars fchar Fchars FCHARS lcharsx xlchars lchar Lchars LCHARS "
         "ftnsepx xftnsep ftnse Ftnsep FTNSEP ftnsepcx xftnsepc Ftnsepc FTNSEPC ftncnx xftncn ftnc Ftncn "
         "FTNCN aftnsepx xaftnsep aftnse Aftnsep AFTNSEP aftnsepcx xaftnsepc Aftnsepc AFTNSEPC aftncnx "
         "xaftncn aftnc Aftncn AFTNCN commentx xcomment commen Comment COMMENT subjectx xsubject subjec "
         "Subject SUBJECT titlex xtitle titl Title TITLE authorx xauthor autho Author AUTHOR operatorx "
         "xoperator operato Operator OPERATOR keywordsx xkeywords keyword Keywords KEYWORDS doccommx "
         "xdoccomm doccom Doccomm DOCCOMM companyx xcompany compan Company COMPANY categoryx xcategory "
         "categor Category CATEGORY",
         R"([<20ac>|Symbol][<f0000>z|Arial] f0=Times New Roman f1=Arial f2=Symbol colors ff000000 ff000000 pict:png,30x45 reported)"},
        {"bin",
         R"([<20ac>|Symbol][<f0000>z|Arial] f0=Times New Roman f1=Arial f2=Symbol colors ff000000 ff000000 pict:wmf,30x45 reported)"},
        {"fonttbl",
         R"([<20ac>|Symbol][z|Arial] f0=Times New Roman f1=Arial f2=Symbol colors ff000000)"},
        {"u",
         R"([<20ac>|ymbol][<f0000>z|rial] f0=Times New Roman f1=rial f2=ymbol colors ff000000 pict:png,30x45)"},
        {"fcharset",
         R"([<80>|Symbol][<f0000>z|Arial] f0=Times New Roman f1=Arial f2=Symbol colors ff000000 ff000000 pict:png,30x45 reported)"},
};

// Reads each word of the table through the given function, InText or InTables, and compares the
// result with its row. The words it met are returned so that the caller can check the other
// direction, that no expected word was left out.
std::set<std::string> Check(std::span<const Reading> table, std::string (*read)(const std::string&)) {
    std::set<std::string> seen;
    for (const Reading& l : table) {
        std::istringstream words(l.words);
        std::string w;
        while (words >> w) {
            // Describe's string is compared with the literal by content, as one side is a
            // std::string. EXPECT rather than ASSERT lets the loop go on, so one run lists every
            // word that reads differently; the message shows the word with its backslash.
            EXPECT_EQ(read(w), l.document) << "\\" << w;
            // insert tells whether the word was new. A second appearance fails even within the
            // same row, despite the wording of the message, and keeps a word from standing under
            // two different documents.
            EXPECT_TRUE(seen.insert(w).second) << "\\" << w << " stands in two rows";
        }
    }
    return seen;
}

// Check proves that the rows are right, and the loop after it that they are complete. Extra words
// in a row are still read and compared, but nothing requires them to come from kWords.
TEST(RtfWords, EveryWordAndNearMissReadsAsRecordedInText) {
    const std::set<std::string> seen = Check(kInText, InText);
    // A word that is missing here was not read at all in this test, so the cure is a new entry in
    // the fitting row, not a change to the reader. A word generated twice is named twice.
    for (const std::string& w : WordsAndNearMisses()) EXPECT_TRUE(seen.count(w)) << "\\" << w << " has no row";
}

// The same words need their own table because their effect depends on the place. \par breaks the
// paragraph in running text but changes nothing inside the tables, while \red does nothing in
// running text and sets a colour in the colour table.
TEST(RtfWords, EveryWordAndNearMissReadsAsRecordedInTablesAndPictures) {
    const std::set<std::string> seen = Check(kInTables, InTables);
    for (const std::string& w : WordsAndNearMisses()) EXPECT_TRUE(seen.count(w)) << "\\" << w << " has no row";
}

}  // namespace
}  // namespace vek::richtext::detail
