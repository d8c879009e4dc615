// The close button of a details pane.

import { Icon } from "./Icon";

export function DetailsCloseButton({ onClose }: { onClose: () => void }) {
    return (
        <button
            type="button"
            className="details-close"
            aria-label="Close details"
            title="Close details"
            onClick={onClose}
        >
            <Icon name="close" />
        </button>
    );
}
