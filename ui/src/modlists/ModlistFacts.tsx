// The facts of a modlist's details pane (who made it, its version, when it was saved, …): term and
// value pairs in one description list, shared by the pane of a stored list and of an online one.

export function ModlistFacts({ facts }: { facts: [string, string][] }) {
    return (
        <dl className="modlist-details__facts">
            {facts.map(([term, value]) => (
                <div key={term}>
                    <dt>{term}</dt>
                    <dd>{value}</dd>
                </div>
            ))}
        </dl>
    );
}
