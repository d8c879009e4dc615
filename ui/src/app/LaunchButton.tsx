// The header's launch button: starts the game with `launch_game`. A failure shows an error toast
// and has the environment read again; either way the worlds are read again, since a launch may
// have been recorded on one.

import { useMutation, useQueryClient } from "@tanstack/react-query";
import { Icon } from "../controls/Icon";
import { errorMessage } from "../lib/errorMessage";
import { toast } from "../lib/toast";
import { commandBindings, unwrapResult, type DetectedEnvironment } from "./commands";
import { launchButtonState } from "./launchButton";
import { cacheEffects } from "./queryCache";

export function LaunchButton({ environment }: { environment: DetectedEnvironment | undefined }) {
    const client = useQueryClient();
    const launch = useMutation({
        mutationFn: () => unwrapResult(commandBindings.launchGame()),
        onError: (failure) => {
            cacheEffects.launchFailed(client);
            toast.error(errorMessage(failure), { title: "Couldn't launch Vintage Story" });
        },
        onSettled: () => cacheEffects.launchFinished(client),
    });
    const state = launchButtonState(environment, launch.isPending);
    return (
        <button
            type="button"
            className="button button--primary launch-button"
            disabled={!state.enabled}
            title={state.tooltip}
            onClick={() => launch.mutate()}
        >
            <Icon name="play" size={16} filled />
            {state.label}
        </button>
    );
}
