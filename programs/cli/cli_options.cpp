/*
 * Parses a command's arguments against its table of known options into ordered name/value pairs
 * and operands, and answers lookups on the result. Repeated options are all kept, and the lookups
 * scan them in order.
 */
#include "programs/cli/cli_options.h"

bool TCliArguments::Has(const char *name) const
{
    for (const TCliArgument &option : Options)
        if (option.Name == QLatin1String(name))
            return true;
    return false;
}

// With "--keyword a --keyword b", Value gives "b" and Values gives both.
QString TCliArguments::Value(const char *name, const QString &otherwise) const
{
    const QStringList values = Values(name);
    return values.isEmpty() ? otherwise : values.last();
}

QStringList TCliArguments::Values(const char *name) const
{
    QStringList values;
    for (const TCliArgument &option : Options)
        if (option.Name == QLatin1String(name))
            values.append(option.Value);
    return values;
}

QString ParseCliArguments(const QStringList &args, const std::vector<TCliOption> &options, TCliArguments &parsed)
{
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // A lone "-" and anything not starting with a dash is an operand, and so is everything
        // after "--".
        if (optionsEnded || arg == u"-" || !arg.startsWith(u'-')) {
            parsed.Operands.append(arg);
            continue;
        }
        if (arg == u"--") {
            optionsEnded = true;
            continue;
        }
        // "--colour=red" splits into "--colour" and "red"; "--colour=" gives an empty value.
        const qsizetype equals = arg.indexOf(u'=');
        const QString name = equals > 0 ? arg.left(equals) : arg;
        const TCliOption *known = nullptr;
        // There is no break, so if the table names an option twice the last entry wins.
        for (const TCliOption &option : options)
            if (name == QLatin1String(option.Name))
                known = &option;
        if (!known)
            return QStringLiteral("unknown option \"%1\"").arg(name);
        if (!known->TakesValue) {
            if (equals > 0)
                return QStringLiteral("%1 takes no value").arg(name);
            parsed.Options.append({name, QString()});
            continue;
        }
        if (equals > 0) {
            parsed.Options.append({name, arg.mid(equals + 1)});
            continue;
        }
        // The next argument is taken even if it starts with a dash: "--keyword --json" gives the
        // keyword "--json".
        if (i + 1 >= args.size())
            return QStringLiteral("%1 needs a value").arg(name);
        parsed.Options.append({name, args[++i]});
    }
    // Success is the empty string. `parsed` is only appended to, and on an error it keeps what was
    // read before it.
    return {};
}
