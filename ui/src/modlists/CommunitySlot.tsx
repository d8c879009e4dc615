// Where the community section ("From the community") and the details of a selected community
// entry go on the Modlists page. The community screens fill these in; until then they draw
// nothing and the page shows its stored lists alone.

export interface CommunitySectionProps {
    search: string;
    offlineMode: boolean;
    selectedRegistryId: string | null;
    onSelect: (registryId: string) => void;
}

export function CommunitySection(_props: CommunitySectionProps) {
    return null;
}

export function CommunityDetails(_props: { registryId: string; onClose: () => void }) {
    return null;
}
