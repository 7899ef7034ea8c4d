// curvanel-apidoc: the API reference of the installed headers, one HTML page
// written from the headers' own comments, so it changes whenever they do.
//
//   curvanel-apidoc --root DIR --list FILE --version V --html OUT
//   curvanel-apidoc --check --root DIR --list FILE
//
// FILE names one header a line, as "<CMake target> <path under DIR>", in the
// order the page shows them. --check prints every public function and class
// that has no comment above it and exits 1 if there is one.
//
// What counts as documented: the comment lines directly above a declaration,
// with no blank line between; a comment also covers the one-line
// declarations that follow it line by line up to the next blank line (a group,
// such as CSDL's checked calls); a comment after a declaration, on its line,
// covers that declaration.
// Deleted and defaulted functions mean what the language says and need none;
// fields, aliases and variables are shown but not required to have one.
// The headers are this project's own: // comments, one declaration a
// statement, no macros that hide declarations.

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

enum class Kind { Comment, Blank, Statement, Open, Close, Access };

// What the scanner finds in a header, in order.
struct Item {
    Kind kind;
    int line;
    int endLine;
    std::string text;     // a comment's text, a statement's code, the access word
    std::string trailing; // a comment on the statement's last line, after it
};

bool IsSpace(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsWord(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

std::string Trim(const std::string& s)
{
    size_t b = 0;
    size_t e = s.size();
    while (b < e && IsSpace(s[b]))
        ++b;
    while (e > b && IsSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Collapses runs of white space into one space.
std::string Squeeze(const std::string& s)
{
    std::string out;
    bool space = false;
    for (const char c : s) {
        if (IsSpace(c)) {
            space = !out.empty();
        } else {
            if (space)
                out += ' ';
            out += c;
            space = false;
        }
    }
    return out;
}

bool StartsWithWord(const std::string& s, const std::string& word)
{
    return s.compare(0, word.size(), word) == 0 && (s.size() == word.size() || !IsWord(s[word.size()]));
}

bool EndsWith(const std::string& s, const std::string& end)
{
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The position of the first '(' in s outside template arguments, or npos.
size_t FirstParen(const std::string& s)
{
    int angle = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 8, "operator") == 0 && (i == 0 || !IsWord(s[i - 1])) &&
            (i + 8 >= s.size() || !IsWord(s[i + 8]))) {
            // The operator's own symbols, "()" included, are part of its name.
            size_t k = i + 8;
            while (k < s.size() && IsSpace(s[k]))
                ++k;
            if (s.compare(k, 2, "()") == 0)
                k += 2;
            return s.find('(', k);
        }
        if (s[i] == '<')
            ++angle;
        if (s[i] == '>' && angle > 0)
            --angle;
        if (s[i] == '(' && angle == 0)
            return i;
    }
    return std::string::npos;
}

// Whether the code before an opening brace is a function's head, so that the
// braces hold its body rather than an initializer or an enumeration.
bool IsFunctionHead(const std::string& head)
{
    const size_t paren = FirstParen(head);
    if (paren == std::string::npos)
        return false;
    // A default argument's '=' comes after the '('; an initialized variable's, before it.
    const size_t equals = head.find('=');
    return equals == std::string::npos || equals > paren || head.find("operator") < equals;
}

// A function's head without a constructor's member initializers: the text up
// to the ':' that follows the parameter list.
std::string WithoutInitializers(const std::string& head)
{
    const size_t paren = FirstParen(head);
    int depth = 0;
    for (size_t i = paren; i < head.size(); ++i) {
        if (head[i] == '(')
            ++depth;
        if (head[i] == ')')
            --depth;
        if (depth == 0 && head[i] == ':' && (i + 1 >= head.size() || head[i + 1] != ':') &&
            (i == 0 || head[i - 1] != ':'))
            return Trim(head.substr(0, i));
    }
    return Trim(head);
}

std::vector<Item> Scan(const std::string& source)
{
    std::vector<Item> items;
    std::string statement;
    int statementLine = 0;
    int line = 1;
    int paren = 0;
    // The current line holds code or a comment, so it is not a blank one.
    bool lineHasText = false;
    size_t i = 0;
    const size_t n = source.size();
    auto emit = [&](Kind kind, const std::string& text) {
        items.push_back({kind, kind == Kind::Statement ? statementLine : line, line, text, ""});
    };
    // Copies a balanced {...} block from i, which is at '{', into out.
    auto skipBlock = [&](std::string& out) {
        int depth = 0;
        for (; i < n; ++i) {
            const char c = source[i];
            if (c == '\n')
                ++line;
            if (c == '/' && i + 1 < n && source[i + 1] == '/') {
                while (i < n && source[i] != '\n')
                    ++i;
                ++line;
                out += '\n';
                continue;
            }
            if (c == '"' || c == '\'') {
                out += c;
                for (++i; i < n && source[i] != c; ++i) {
                    if (source[i] == '\\')
                        out += source[i++];
                    out += source[i];
                }
                out += c;
                continue;
            }
            out += c;
            if (c == '{')
                ++depth;
            if (c == '}' && --depth == 0) {
                ++i;
                return;
            }
        }
    };
    while (i < n) {
        const char c = source[i];
        const bool empty = Trim(statement).empty();
        if (c == '\n') {
            if (empty && !lineHasText)
                emit(Kind::Blank, "");
            statement += empty ? "" : "\n";
            lineHasText = false;
            ++line;
            ++i;
            continue;
        }
        if (IsSpace(c)) {
            if (!empty)
                statement += c;
            ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            size_t e = source.find('\n', i);
            if (e == std::string::npos)
                e = n;
            std::string text = source.substr(i + 2, e - i - 2);
            if (!text.empty() && text[0] == ' ')
                text.erase(0, 1);
            if (empty && !lineHasText) {
                emit(Kind::Comment, text);
                lineHasText = true;
            } else if (empty && !items.empty() && items.back().line == line) {
                items.back().trailing = Trim(text);
            }
            i = e;
            continue;
        }
        if (c == '#' && empty && !lineHasText) {
            // Preprocessor lines stand apart, like blank ones.
            while (i < n && source[i] != '\n')
                ++i;
            continue;
        }
        lineHasText = true;
        if (empty) {
            statement.clear();
            statementLine = line;
        }
        if (c == '"' || c == '\'') {
            statement += c;
            for (++i; i < n && source[i] != c; ++i) {
                if (source[i] == '\\')
                    statement += source[i++];
                statement += source[i];
            }
            statement += c;
            ++i;
            continue;
        }
        if (c == '(')
            ++paren;
        if (c == ')')
            --paren;
        if (c == ':' && paren == 0 && (i + 1 >= n || source[i + 1] != ':')) {
            const std::string word = Trim(statement);
            if (word == "public" || word == "private" || word == "protected") {
                emit(Kind::Access, word);
                statement.clear();
                ++i;
                continue;
            }
        }
        if (c == ';' && paren == 0) {
            emit(Kind::Statement, Squeeze(statement));
            statement.clear();
            ++i;
            continue;
        }
        if (c == '}' && empty) {
            emit(Kind::Close, "");
            ++i;
            // The ';' after a class's closing brace belongs to it.
            while (i < n && (source[i] == ' ' || source[i] == ';'))
                ++i;
            continue;
        }
        if (c == '{' && paren == 0) {
            const std::string head = Squeeze(statement);
            std::string bare = head;
            if (StartsWithWord(bare, "template")) {
                // template <...> in front of a class or function.
                int angle = 0;
                size_t k = 0;
                for (; k < bare.size(); ++k) {
                    if (bare[k] == '<')
                        ++angle;
                    if (bare[k] == '>' && --angle == 0)
                        break;
                }
                bare = Trim(bare.substr(k + 1));
            }
            const bool scope = (StartsWithWord(bare, "class") || StartsWithWord(bare, "struct") ||
                                StartsWithWord(bare, "union") || StartsWithWord(bare, "namespace")) &&
                               FirstParen(bare) == std::string::npos && bare.find('=') == std::string::npos;
            if (scope) {
                statementLine = statementLine == 0 ? line : statementLine;
                emit(Kind::Open, head);
                statement.clear();
                ++i;
                continue;
            }
            std::string body;
            skipBlock(body);
            // After a constructor's initializers, braces that follow a name
            // initialize that member; the body follows a ')' or a '}'.
            const bool memberInit = IsFunctionHead(head) && WithoutInitializers(head) != Trim(head) &&
                                    head.back() != ')' && head.back() != '}';
            if (IsFunctionHead(head) && !memberInit) {
                // A function defined in the header: its head is the declaration.
                emit(Kind::Statement, Squeeze(WithoutInitializers(head)));
                statement.clear();
                // A ';' after a function's body is allowed and means nothing.
                while (i < n && (source[i] == ' ' || source[i] == ';'))
                    ++i;
                continue;
            }
            statement += body;
            continue;
        }
        statement += c;
        ++i;
    }
    return items;
}

// A declaration as the page shows it and the check judges it.
struct Declaration {
    std::string header;
    int line = 0;
    std::string name;      // qualified: CScreen::Line
    std::string code;      // as declared, bodies left out
    std::string comment;   // its own comment lines, or the trailing comment
    bool grouped = false;  // covered by the comment of the group it follows
    bool required = false; // a public function or class must have a comment
    int depth = 0;         // 0 at namespace scope, 1 in a class, ...
    bool isClass = false;
};

struct Scope {
    std::string name;
    bool isNamespace;
    bool open; // what is declared here now is public
};

// The name a declaration declares: the word before its parameter list, or
// before its initializer, or its last word.
std::string DeclaredName(const std::string& code)
{
    std::string s = code;
    const size_t paren = FirstParen(s);
    if (paren != std::string::npos) {
        s = Trim(s.substr(0, paren));
        const size_t op = s.rfind("operator");
        if (op != std::string::npos && (op == 0 || !IsWord(s[op - 1])))
            return s.substr(op);
    } else {
        const size_t eq = s.find('=');
        if (eq != std::string::npos)
            s = Trim(s.substr(0, eq));
        const size_t bracket = s.find('[');
        if (bracket != std::string::npos)
            s = Trim(s.substr(0, bracket));
    }
    size_t e = s.size();
    while (e > 0 && !IsWord(s[e - 1]))
        --e;
    size_t b = e;
    while (b > 0 && (IsWord(s[b - 1]) || s[b - 1] == '~'))
        --b;
    return s.substr(b, e - b);
}

std::string ScopeName(const std::string& head)
{
    // "class CScreen : public X", "struct Item", "namespace curvanel"
    std::istringstream words(head);
    std::string word;
    std::string name;
    words >> word;
    if (word == "template") {
        const size_t close = head.find('>');
        std::istringstream rest(head.substr(close + 1));
        rest >> word;
        rest >> name;
    } else {
        words >> name;
    }
    const size_t colon = name.find(':');
    if (colon != std::string::npos)
        name.resize(colon);
    return name;
}

bool Parse(const std::string& root, const std::string& header, std::vector<Declaration>& out)
{
    std::ifstream file(root + "/" + header);
    if (!file) {
        std::fprintf(stderr, "curvanel-apidoc: cannot read %s/%s\n", root.c_str(), header.c_str());
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::vector<Scope> scopes;
    std::vector<std::string> comment;
    // The previous item was a one-line declaration that had, or shared, a comment.
    bool inGroup = false;
    for (const Item& item : Scan(text.str())) {
        const bool open = scopes.empty() || scopes.back().open;
        switch (item.kind) {
        case Kind::Comment:
            comment.push_back(item.text);
            inGroup = false;
            break;
        case Kind::Blank:
            comment.clear();
            inGroup = false;
            break;
        case Kind::Access:
            if (!scopes.empty())
                scopes.back().open = item.text == "public" && (scopes.size() < 2 || scopes[scopes.size() - 2].open);
            comment.clear();
            inGroup = false;
            break;
        case Kind::Close:
            if (!scopes.empty())
                scopes.pop_back();
            comment.clear();
            inGroup = false;
            break;
        case Kind::Open:
        case Kind::Statement: {
            std::string code = item.text;
            std::string qualifier;
            for (const Scope& s : scopes) {
                if (!s.isNamespace)
                    qualifier += s.name + "::";
            }
            Declaration d;
            d.header = header;
            d.line = item.line;
            d.code = code;
            d.depth = 0;
            for (const Scope& s : scopes)
                d.depth += s.isNamespace ? 0 : 1;
            std::string joined;
            for (const std::string& c : comment)
                joined += c + "\n";
            d.comment = joined.empty() ? item.trailing : joined;
            d.grouped = comment.empty() && inGroup;
            if (item.kind == Kind::Open) {
                d.grouped = false;
                const bool ns = StartsWithWord(code, "namespace");
                const bool isStruct = StartsWithWord(code, "struct") || StartsWithWord(code, "union");
                d.name = qualifier + ScopeName(code);
                d.isClass = !ns;
                d.required = !ns && open;
                scopes.push_back({ScopeName(code), ns, open && (ns || isStruct)});
                if (!ns && open)
                    out.push_back(d);
                comment.clear();
                inGroup = false;
                break;
            }
            const bool forward = (StartsWithWord(code, "class") || StartsWithWord(code, "struct") ||
                                  StartsWithWord(code, "union") || StartsWithWord(code, "enum")) &&
                                 code.find('{') == std::string::npos && FirstParen(code) == std::string::npos;
            const bool skipped = forward || StartsWithWord(code, "static_assert") || StartsWithWord(code, "friend") ||
                                 StartsWithWord(code, "using namespace");
            const bool documented = !d.comment.empty() || d.grouped;
            if (!skipped && open) {
                d.name = qualifier + DeclaredName(code);
                const bool isEnum = StartsWithWord(code, "enum");
                const bool function = !isEnum && !StartsWithWord(code, "using") && !StartsWithWord(code, "typedef") &&
                                      FirstParen(code) != std::string::npos && IsFunctionHead(code);
                const bool languageDefined = EndsWith(code, "= delete") || EndsWith(code, "= default");
                d.required = (function && !languageDefined) || isEnum;
                d.isClass = isEnum;
                out.push_back(d);
            }
            inGroup = documented && item.endLine == item.line;
            comment.clear();
            break;
        }
        }
    }
    return true;
}

struct Header {
    std::string target;
    std::string path;
};

bool ReadList(const std::string& path, std::vector<Header>& headers)
{
    std::ifstream file(path);
    if (!file) {
        std::fprintf(stderr, "curvanel-apidoc: cannot read %s\n", path.c_str());
        return false;
    }
    std::string target;
    std::string header;
    while (file >> target >> header)
        headers.push_back({target, header});
    if (headers.empty()) {
        std::fprintf(stderr, "curvanel-apidoc: %s names no header\n", path.c_str());
        return false;
    }
    return true;
}

std::string Escape(const std::string& s)
{
    std::string out;
    for (const char c : s) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Comment lines as HTML: paragraphs split at empty lines; lines indented by
// four spaces or more are code, shown as they stand.
std::string CommentHtml(const std::string& comment)
{
    std::string out;
    std::string paragraph;
    std::string code;
    auto flush = [&] {
        if (!Trim(paragraph).empty())
            out += "<p>" + Escape(Squeeze(paragraph)) + "</p>\n";
        paragraph.clear();
        if (!code.empty())
            out += "<pre><code>" + Escape(code) + "</code></pre>\n";
        code.clear();
    };
    std::istringstream lines(comment);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.compare(0, 4, "    ") == 0) {
            if (!Trim(paragraph).empty()) {
                out += "<p>" + Escape(Squeeze(paragraph)) + "</p>\n";
                paragraph.clear();
            }
            code += line.substr(4) + "\n";
        } else if (Trim(line).empty()) {
            if (code.empty())
                flush();
        } else {
            if (!code.empty())
                flush();
            paragraph += line + " ";
        }
    }
    flush();
    return out;
}

std::string Anchor(const std::string& s)
{
    std::string out;
    for (const char c : s)
        out += IsWord(c) ? c : '-';
    return out;
}

bool WriteHtml(const std::string& path, const std::string& version, const std::vector<Header>& headers,
               const std::vector<std::vector<Declaration>>& declarations)
{
    std::ostringstream page;
    page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         << "<title>Curvanel " << Escape(version) << " API reference</title>\n"
         << "<style>\nbody { font-family: sans-serif; max-width: 60em; margin: 2em auto; padding: 0 1em; "
            "line-height: 1.4; }\n"
            "pre, code { font-family: monospace; }\npre { background: #f4f4f4; padding: 0.5em; overflow-x: auto; }\n"
            "dt { margin-top: 1em; }\ndt code { font-weight: bold; }\ndd { margin-left: 2em; }\n"
            "h2 { border-bottom: 1px solid #ccc; margin-top: 2em; }\n.lib { color: #555; }\n</style>\n"
         << "</head>\n<body>\n<h1>Curvanel " << Escape(version) << " API reference</h1>\n"
         << "<p>Every public class and function of the headers that <code>curvanel-dev</code> installs, with "
            "the comments written above them in the headers themselves. A program finds the framework with "
            "<code>find_package(Curvanel CONFIG REQUIRED)</code>, links the CMake target named under each "
            "header and includes the header as shown.</p>\n<ul>\n";
    for (size_t h = 0; h < headers.size(); ++h) {
        page << "<li><a href=\"#" << Anchor(headers[h].path) << "\"><code>&lt;curvanel/" << Escape(headers[h].path)
             << "&gt;</code></a>";
        std::string classes;
        for (const Declaration& d : declarations[h]) {
            if (d.isClass && d.depth == 0) {
                classes += (classes.empty() ? "" : ", ") + std::string("<a href=\"#") + Anchor(d.name) + "\">" +
                           Escape(d.name) + "</a>";
            }
        }
        if (!classes.empty())
            page << ": " << classes;
        page << "</li>\n";
    }
    page << "</ul>\n";
    for (size_t h = 0; h < headers.size(); ++h) {
        page << "\n<h2 id=\"" << Anchor(headers[h].path) << "\"><code>#include &lt;curvanel/" << Escape(headers[h].path)
             << "&gt;</code></h2>\n<p class=\"lib\">Link <code>" << Escape(headers[h].target) << "</code>.</p>\n";
        bool inList = false;
        for (const Declaration& d : declarations[h]) {
            if (d.isClass) {
                if (inList)
                    page << "</dl>\n";
                inList = false;
                page << "<h3 id=\"" << Anchor(d.name) << "\"><code>" << Escape(d.code) << "</code></h3>\n"
                     << CommentHtml(d.comment);
                continue;
            }
            if (!inList)
                page << "<dl>\n";
            inList = true;
            page << "<dt><code>" << Escape(d.code) << ";</code></dt>\n";
            // A group's members share the comment of its first, shown after the last.
            const bool nextInGroup = &d != &declarations[h].back() && (&d + 1)->grouped;
            if (!nextInGroup) {
                const Declaration* first = &d;
                while (first != declarations[h].data() && first->grouped)
                    --first;
                page << "<dd>" << CommentHtml(first->comment) << "</dd>\n";
            }
        }
        if (inList)
            page << "</dl>\n";
    }
    page << "</body>\n</html>\n";
    std::ofstream file(path, std::ios::binary);
    file << page.str();
    return static_cast<bool>(file);
}

int Usage()
{
    std::fprintf(stderr, "usage: curvanel-apidoc --root DIR --list FILE --version V --html OUT\n"
                         "       curvanel-apidoc --check --root DIR --list FILE\n");
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    std::string root;
    std::string list;
    std::string version;
    std::string html;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool valued = arg == "--root" || arg == "--list" || arg == "--version" || arg == "--html";
        if (valued && i + 1 >= argc)
            return Usage();
        if (arg == "--root") {
            root = argv[++i];
        } else if (arg == "--list") {
            list = argv[++i];
        } else if (arg == "--version") {
            version = argv[++i];
        } else if (arg == "--html") {
            html = argv[++i];
        } else if (arg == "--check") {
            check = true;
        } else {
            return Usage();
        }
    }
    if (root.empty() || list.empty() || (!check && (html.empty() || version.empty())))
        return Usage();

    std::vector<Header> headers;
    if (!ReadList(list, headers))
        return 1;
    std::vector<std::vector<Declaration>> declarations(headers.size());
    for (size_t h = 0; h < headers.size(); ++h) {
        if (!Parse(root, headers[h].path, declarations[h]))
            return 1;
    }

    if (check) {
        int missing = 0;
        int required = 0;
        for (const auto& perHeader : declarations) {
            for (const Declaration& d : perHeader) {
                if (!d.required)
                    continue;
                ++required;
                if (d.comment.empty() && !d.grouped) {
                    std::printf("%s:%d: %s has no comment above it\n", d.header.c_str(), d.line, d.name.c_str());
                    ++missing;
                }
            }
        }
        std::printf("%d of %d public functions and classes have no comment\n", missing, required);
        return missing == 0 ? 0 : 1;
    }
    if (!WriteHtml(html, version, headers, declarations)) {
        std::fprintf(stderr, "curvanel-apidoc: cannot write %s\n", html.c_str());
        return 1;
    }
    return 0;
}
